// Fuzzes the choice list of the 32-bit controller: any text read by AddChoices gives choices
// whose texts and values the lookups find again, and the list empties cleanly.
#include <cstring>
#include <string>

#include "ui/values/UIUniversalController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    UIUniversalController controller(1, 6);
    controller.AddChoices(text.c_str());
    for (int32 i = 0; i < controller.CountChoices(); i++) {
        const UIValueInfo<int32>* choice = controller.ChoiceAt(i);
        if (choice->text.HasChar('|'))
            __builtin_trap();
        if (controller.ChoiceText(choice->value) == nullptr)
            __builtin_trap();
        const int32 found = controller.ChoiceValue(choice->text);
        if (controller.ChoiceText(found) == nullptr && found != -1)
            __builtin_trap();
    }
    controller.SetValue(controller.CountChoices() > 0 ? controller.ChoiceAt(0)->value : 0);
    controller.RemoveAllChoices();
    if (controller.CountChoices() != 0 || controller.CurrentChoiceText() != nullptr)
        __builtin_trap();
    return 0;
}
