// Runs a test in a fixed time zone given as a POSIX TZ text, so local-time results do not depend
// on the machine; the previous zone comes back afterwards.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& tz) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        Apply(tz);
    }
    ~ScopedTimeZone() {
        if (previous_) {
            Apply(*previous_);
        } else {
#ifdef _WIN32
            _putenv("TZ=");
            _tzset();
#else
            unsetenv("TZ");
            tzset();
#endif
        }
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    static void Apply(const std::string& tz) {
#ifdef _WIN32
        _putenv_s("TZ", tz.c_str());
        _tzset();
#else
        setenv("TZ", tz.c_str(), 1);
        tzset();
#endif
    }
    std::optional<std::string> previous_;
};
