// A test fixture that runs the application object's start-up and shut-down in process over
// temporary folders (home, Documents, Public Documents, program folder), as the program
// does it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/AppStartup.h"
#include "app/PlimoApp.h"
#include "core/PMessage.h"
#include "draw/UIColorManager.h"
#include "tests/support/TempFolder.h"
#include "ui/PApplication.h"

// Runs one start-up and shut-down of the application over the folders, as the program
// does it, with a step while PlimoApp exists.
class AppRuns : public testing::Test {
protected:
    AppRuns()
        : fHome("HOME", fTemp / "home"), fConfig("XDG_CONFIG_HOME", fTemp / "config"),
          fPublic("PLIMO_PUBLIC_DOCUMENTS", fTemp / "Public")
    {
        std::filesystem::create_directories(fTemp / "program");
        std::filesystem::create_directories(fTemp / "Public");
    }

    std::string documents() const { return fTemp / "home/Documents"; }
    std::string settingsFolder() const { return documents() + "/Plimo/Settings"; }

    // The "app_context" the shut-down left in the settings.
    PMessage run(const std::function<void(PlimoApp&, PApplication&)>& step = {},
        std::vector<std::string>* progress = nullptr)
    {
        PApplication application("application/x-vnd-app", false);
        application.SetFolders(documents().c_str(), (fTemp / "Public").c_str(), "/tmp");
        PString program((fTemp / "program/plimo").c_str());
        application.SetProgram(program, program.ParentPath(), PString());
        if (fBeforeStart)
            fBeforeStart(application);
        StartApplication([progress](const char* text, int32) {
            if (progress != nullptr)
                progress->push_back(text);
        });
        PlimoApp* app = PlimoApp::Current();
        EXPECT_NE(app, nullptr);
        if (app == nullptr)
            return PMessage();
        if (step)
            step(*app, application);
        delete app;
        EXPECT_EQ(PlimoApp::Current(), nullptr);
        SaveCurrentTheme(&application.Settings());
        EXPECT_EQ(application.SaveSettings(true), P_OK);
        PMessage context;
        application.Settings().FindMessage("app_context", &context);
        return context;
    }

    // Changes stored values of "app_context" in the settings file before the next run.
    void editStoredContext(const std::function<void(PMessage&)>& edit)
    {
        PApplication application("application/x-vnd-app", false);
        std::string path = settingsFolder() + "/settings";
        application.LoadSettings(path.c_str(), true);
        PMessage* context = application.Settings().GetMessage("app_context");
        ASSERT_NE(context, nullptr);
        edit(*context);
        application.SaveSettings(true);
    }

    // Runs on the application object before each start-up.
    std::function<void(PApplication&)> fBeforeStart;
    testing_support::TempFolder fTemp;
    testing_support::ScopedEnv fHome, fConfig, fPublic;
};
