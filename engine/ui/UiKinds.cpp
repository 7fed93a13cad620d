/*
 * Enters the interface's component kinds into the caller's registry by their C++ types, so content
 * can name them; an interface kind added later needs its own line here before content can use it.
 */
#include "engine/ui/UiKinds.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiKinds(TypeRegistry& registry) {
    registry.Register<RectTransform>();
    registry.Register<CanvasGroup>();
    registry.Register<Canvas>();
    registry.Register<Image>();
    registry.Register<Button>();
    registry.Register<EventSystem>();
    registry.Register<Text>();
    registry.Register<SafeArea>();
}

} // namespace engine
