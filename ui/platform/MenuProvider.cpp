// The menu provider in use and the pop-up request's hand-over.
#include "ui/platform/MenuProvider.h"

namespace {

std::atomic<MenuProvider*> sProvider{nullptr};

} // namespace

void PopUpMenuRequest::Finish(UIMenuItem* chosen)
{
    fChosen.store(chosen);
    fDone.Release(1);
}

UIMenuItem* PopUpMenuRequest::Wait()
{
    fDone.Acquire();
    return fChosen.load();
}

void SetMenuProvider(MenuProvider* provider)
{
    sProvider.store(provider);
}

MenuProvider* CurrentMenuProvider()
{
    return sProvider.load();
}
