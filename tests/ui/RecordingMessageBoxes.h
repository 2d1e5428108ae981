// A message-box presenter for tests: records every box and answers a chosen button.
#pragma once
#include <mutex>
#include <string>
#include <vector>
#include "ui/platform/MessageBox.h"

class RecordingMessageBoxes : public MessageBoxPresenter {
public:
    struct Box {
        MessageBoxIcon icon;
        std::string title;
        std::string text;
    };

    RecordingMessageBoxes() { SetMessageBoxPresenter(this); }
    ~RecordingMessageBoxes() override { SetMessageBoxPresenter(nullptr); }

    int32 Show(MessageBoxIcon icon, MessageBoxButtons, const char* title, const char* text,
        void*) override
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fBoxes.push_back({icon, title != nullptr ? title : "", text != nullptr ? text : ""});
        return fAnswer;
    }

    std::vector<Box> Boxes()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fBoxes;
    }
    void SetAnswer(int32 answer) { fAnswer = answer; }

private:
    std::mutex fMutex;
    std::vector<Box> fBoxes;
    int32 fAnswer = kBoxOk;
};
