#include "engine/core/RectTransform.h"

#include "engine/core/Fields.h"

namespace engine {

void RectTransform::VisitFields(FieldVisitor& v) {
    v("anchorMin", _anchorMin);
    v("anchorMax", _anchorMax);
    v("pivot", _pivot);
    v("anchoredPosition", _anchoredPosition);
    v("sizeDelta", _sizeDelta);
    // The visitor may have written any of them (loading, setting a field by name).
    _changedAt = InterfaceChanges::ValueChanged();
}

} // namespace engine
