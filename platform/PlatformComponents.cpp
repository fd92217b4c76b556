/*
 * Pairs eight component types with the text names they are registered under, in one pass through
 * the ComponentRegistry template.
 */
#include "platform/PlatformComponents.h"

#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/ButtonCall.h"
#include "platform/ComponentRegistry.h"
#include "platform/FitInside.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/VerticalStack.h"

// Each name is typed by hand beside its type, and the compiler does not check that they agree; a
// new component needs both its include and a line here.
void PlatformComponents::RegisterAll() {
    ComponentRegistry::Register<Label>("Label");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<ButtonCall>("ButtonCall");
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<VerticalStack>("VerticalStack");
    ComponentRegistry::Register<FitInside>("FitInside");
    ComponentRegistry::Register<ScrollView>("ScrollView");
}
