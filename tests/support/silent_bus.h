// A socket where a message bus would be, which lets programs connect and never says a word: the
// kernel completes each connection, and nothing is ever written to it; and the session bus's
// address set for a while. Linux only.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include <wx/string.h>
#include <wx/utils.h>

class SilentBus {
public:
    explicit SilentBus(const wxString& path) : address("unix:path=" + path) {
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un name{};
        name.sun_family = AF_UNIX;
        std::strncpy(name.sun_path, path.utf8_string().c_str(), sizeof(name.sun_path) - 1);
        listening =
            fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&name), sizeof(name)) == 0 && listen(fd, 16) == 0;
    }
    ~SilentBus() {
        for (const int connection : taken) close(connection);
        if (fd >= 0) close(fd);
    }
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;

    bool Listening() const { return listening; }
    // For DBUS_SESSION_BUS_ADDRESS.
    const wxString& Address() const { return address; }
    // Whether a program has connected; the connections are taken and kept open, silent.
    bool Connected() {
        for (int connection; (connection = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
            taken.push_back(connection);
        return !taken.empty();
    }

private:
    wxString address;
    int fd = -1;
    bool listening = false;
    std::vector<int> taken;
};

// DBUS_SESSION_BUS_ADDRESS for the life of the object.
class SessionBusAddress {
public:
    explicit SessionBusAddress(const wxString& address) : hadAddress(wxGetEnv("DBUS_SESSION_BUS_ADDRESS", &saved)) {
        wxSetEnv("DBUS_SESSION_BUS_ADDRESS", address);
    }
    ~SessionBusAddress() {
        if (hadAddress) wxSetEnv("DBUS_SESSION_BUS_ADDRESS", saved);
        else wxUnsetEnv("DBUS_SESSION_BUS_ADDRESS");
    }
    SessionBusAddress(const SessionBusAddress&) = delete;
    SessionBusAddress& operator=(const SessionBusAddress&) = delete;

private:
    wxString saved;
    bool hadAddress;
};
