/*
 * Connects the two consent buttons to ConsentChoice, one passing true and the other false; without
 * a choice set, a click does nothing.
 */
#include "startup/ConsentButtons.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "startup/ConsentChoice.h"

namespace spinfall {

namespace {
// The listener keeps a reference to the component, which must therefore outlive any click.
template <class T>
void Wire(T& component) {
    if (auto* button = component.gameObject().template GetComponent<engine::Button>())
        button->AddClickListener([&component] { component.HandleClick(); });
}
}  // namespace

void ConsentAcceptButton::Start() {
    Wire(*this);
}

void ConsentAcceptButton::HandleClick() {
    if (choice) choice->Choose(true);
}

void ConsentDeclineButton::Start() {
    Wire(*this);
}

void ConsentDeclineButton::HandleClick() {
    if (choice) choice->Choose(false);
}

}  // namespace spinfall
