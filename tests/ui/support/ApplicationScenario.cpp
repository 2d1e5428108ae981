// Test scenarios run on the application looper while the main loop runs.
#include "tests/ui/support/ApplicationScenario.h"

#include <memory>

#include "core/PMessage.h"
#include "ui/PApplication.h"

void RunOnApplicationThread(const char* settingsPath, std::function<void()> scenario)
{
    auto application = std::make_unique<PApplication>("application/x-vnd-app", true);
    application->LoadSettings(settingsPath, true);
    // A handler takes no closure, so the scenario waits for it here.
    static std::function<void()> sScenario;
    sScenario = std::move(scenario);
    application->AddHandler('_RTR', [](void*, PMessage*) {
        sScenario();
        PApplication::Current()->Quit();
        return true;
    }, nullptr);
    application->PostWhat('_RTR');
    application->Run();
    application.reset();
    sScenario = nullptr;
}
