// A file-operation prompt for tests: it records every box and answers from a script.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "files/FileOperationPrompt.h"

// Stands in for the user during file operations. Each question is recorded first and then answered
// from the front of its own queue, so a test fills the queues beforehand and reads the records
// afterwards. A queue that runs out gives the closing or refusing answer, so an unexpected
// question cannot block a test.
class ScriptedPrompt : public FileOperationPrompt {
public:
    struct Box {
        std::string title;
        std::string text;
        bool question = false;  // Abort/Retry/Ignore
    };

    void ShowMessage(Icon, const char* title, const char* text) override { boxes.push_back({title, text, false}); }
    Choice AskAbortRetryIgnore(const char* title, const char* text) override
    {
        boxes.push_back({title, text, true});
        // Runs after the box is recorded but before an answer is taken, so a test can change
        // files, or even the queue, while the question is open.
        if (beforeAnswer)
            beforeAnswer();
        if (choices.empty())
            return kClosed;
        const Choice choice = choices.front();
        choices.pop_front();
        return choice;
    }
    Overwrite AskOverwrite(const char* path, const char*) override
    {
        overwriteAsked.push_back(path);
        return next(overwrites);
    }
    Overwrite AskReplaceForGood(const char* path, const char*) override
    {
        replaceForGoodAsked.push_back(path);
        return next(replacesForGood);
    }
    bool Progress(uint64 bytesCopied, const char* itemPath) override
    {
        // Without a function set the operation goes on; one that returns false makes this return
        // false.
        return !progress || progress(bytesCopied, itemPath);
    }

    std::vector<Box> boxes;
    std::deque<Choice> choices;
    std::deque<Overwrite> overwrites;
    std::vector<std::string> overwriteAsked;
    std::deque<Overwrite> replacesForGood;
    std::vector<std::string> replaceForGoodAsked;
    std::function<void()> beforeAnswer;
    std::function<bool(uint64, const char*)> progress;

private:
    // The next scripted answer; No once the script has run out.
    static Overwrite next(std::deque<Overwrite>& answers)
    {
        if (answers.empty())
            return kOverwriteNo;
        const Overwrite answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
