// The yes/no controller and the int and unsigned short instances of the template controller.
#include "ui/values/UIUniversalControllerT.h"

template class UIUniversalControllerT<int>;
template class UIUniversalControllerT<unsigned short>;

UIUniversalControllerT<int>* CreateYesNoController(const char* label, const char* helpText)
{
    auto* controller = new UIUniversalControllerT<int>(UIChoiceController::MODE_ONE_VALUE,
        UIChoiceController::CHOICE_CHECK_BOX_WITH_LABEL);
    controller->SetLabel(label);
    controller->AddChoice("No", 0)->AddChoice("Yes", 1);
    controller->SetHelpText(helpText);
    return controller;
}
