// Answers the program's file chooser in the user's place while it lives: each ChooseFile takes
// the next answer (a full path, or nothing for a cancel) and its request is kept for the test.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "ui/kit/file_chooser.h"

class ChooserAnswers {
public:
    explicit ChooserAnswers(std::vector<std::optional<wxString>> answers) : answers_(std::move(answers)) {
        SetFileChooserAnswerForTesting([this](const FileChooserRequest& request) -> std::optional<wxString> {
            requests_.push_back(request);
            if (requests_.size() > answers_.size()) {
                ADD_FAILURE() << "a file chooser more than expected: " << request.title;
                return std::nullopt;
            }
            return answers_[requests_.size() - 1];
        });
    }
    ~ChooserAnswers() {
        SetFileChooserAnswerForTesting({});
        EXPECT_EQ(requests_.size(), answers_.size()) << "file choosers shown";
    }
    ChooserAnswers(const ChooserAnswers&) = delete;
    ChooserAnswers& operator=(const ChooserAnswers&) = delete;

    const std::vector<FileChooserRequest>& Requests() const { return requests_; }
    // The one request of an answer given once.
    const FileChooserRequest& Request() const {
        static const FileChooserRequest none;
        return requests_.empty() ? none : requests_.front();
    }

private:
    std::vector<std::optional<wxString>> answers_;
    std::vector<FileChooserRequest> requests_;
};
