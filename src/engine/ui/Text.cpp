/*
 * Hands the label's fields to a visitor, passing the alignment as an int that is range-checked
 * before it is cast back.
 */
#include "engine/ui/Text.h"

namespace Engine {

void Text::VisitFields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("color", color);
    int anchor = static_cast<int>(alignment);
    v.Field("alignment", anchor);
    alignment = anchor >= 0 && anchor <= 8 ? static_cast<TextAnchor>(anchor) : TextAnchor::MiddleCenter;
    v.Field("outline", outline);
    v.Field("priority", priority);
}

} // namespace Engine
