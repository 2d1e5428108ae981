// Shared set-up of the value-control tests: a running test window over a white root that
// collects the messages posted to it, a scripted drag, and token colours set for a test
// and put back after it.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "core/PMessage.h"
#include "draw/UIColorManager.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/TestWindow.h"

constexpr uint32 kSliderMessage = 'Sld!';

// The fields of one posted slider message.
struct SliderPost {
    float value = -1;
    float value2 = -1;
    float valuemax = -1;
    float value1 = -1;
    float value3 = -1;
    int32 event = -1;
};

class WhiteRoot : public UIElement {
public:
    WhiteRoot() : UIElement(PRect(0, 0, 400, 300), "root", UI_WILL_DRAW, 400, 400, 300, 300, 1, 0) {}
    void Draw(PBitmap& bitmap, PRect) override { PBitmap::FillRect(bitmap, Frame(), 0, 0xFFFFFFFF); }
};

// A running window; the posts of kSliderMessage are collected on its looper.
struct ValueWindow {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    UIElement* root = new WhiteRoot();
    std::mutex mutex;
    std::vector<SliderPost> posts;

    ValueWindow()
    {
        LoadTestFonts();
        window->SetRootElement(root, false, true, false);
        window->PlatformShow();
        window->AddHandler(kSliderMessage, &ValueWindow::collect, this);
        window->Run();
    }
    ~ValueWindow() { window->Quit(); }
    ValueWindow(const ValueWindow&) = delete;
    ValueWindow& operator=(const ValueWindow&) = delete;

    static bool collect(void* data, PMessage* message)
    {
        auto* self = static_cast<ValueWindow*>(data);
        SliderPost post;
        message->FindFloat("value", &post.value);
        message->FindFloat("value2", &post.value2);
        message->FindFloat("valuemax", &post.valuemax);
        message->FindFloat("value1", &post.value1);
        message->FindFloat("value3", &post.value3);
        message->FindInt32("event", &post.event);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->posts.push_back(post);
        return true;
    }

    // Everything posted before this call has been handled when it returns.
    std::vector<SliderPost> collected()
    {
        std::atomic<bool> reached{false};
        window->PostLambda([&reached]() { reached = true; });
        EXPECT_TRUE(WaitUntil([&reached]() { return reached.load(); }));
        std::lock_guard<std::mutex> lock(mutex);
        return posts;
    }

    // Adds the element with the frame and draws the window once.
    template <class Element> Element* add(Element* element, PRect frame)
    {
        window->LockWindow();
        root->AddChild(element);
        element->SetFrame(frame);
        window->UnlockWindow();
        draw();
        return element;
    }

    void draw() { window->DrawPass(); }
    uint32 pixel(float x, float y) { return window->Surface()->GetPixel(int32(x), int32(y)); }

    // Presses at the first point with the buttons and modifiers, then moves through the
    // others with the buttons held and lets go at the last one.
    void drag(UIElement* element, std::vector<PPoint> points, uint32 buttons = 1,
        uint32 modifiers = 0, int32 clicks = 1)
    {
        std::vector<std::pair<PPoint, int32>> script;
        for (const PPoint& point : points)
            script.emplace_back(point, int32(buttons));
        script.emplace_back(points.back(), 0);
        window->ScriptMouse(script);
        element->MouseDown(points.front(), buttons, clicks, modifiers);
    }
};

// Token values for one test: set on construction, put back on destruction.
class TokenColors {
public:
    TokenColors(std::vector<std::pair<uint32, uint32>> values)
    {
        UIColorManager* colors = UIColorManager::Get();
        for (const auto& [id, value] : values) {
            fSaved.emplace_back(id, storedValue(id));
            colors->SetColor(id, value);
        }
    }
    ~TokenColors()
    {
        for (auto it = fSaved.rbegin(); it != fSaved.rend(); ++it)
            UIColorManager::Get()->SetColor(it->first, it->second);
    }
    TokenColors(const TokenColors&) = delete;
    TokenColors& operator=(const TokenColors&) = delete;

    static uint32 storedValue(uint32 id)
    {
        UIColorManager* colors = UIColorManager::Get();
        for (int32 i = 0; i < colors->CountTokens(); ++i) {
            if (colors->ItemAt(i)->id == id)
                return colors->ItemAt(i)->value;
        }
        return 0;
    }

private:
    std::vector<std::pair<uint32, uint32>> fSaved;
};
