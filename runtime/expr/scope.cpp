/*
 * Stores bindings in a chain of reference-counted frames: bind() writes to the scope's own frame,
 * and find() walks outward and stops at the first hit.
 */
#include "expr/scope.h"

#include "values/cp1252.h"

#include <QHash>

namespace orv::expr {

// Outlives its Scope while inner scopes refer to it; emptied when its Scope is destroyed.
struct Scope::Frame {
    QHash<QString, std::shared_ptr<Binding>> bindings; // by upper-cased name
    std::shared_ptr<const Frame> outer;
};

Scope::Scope(const Scope* outer) : frame_(std::make_shared<Frame>()) {
    if (outer)
        frame_->outer = outer->frame_;
}

Scope::~Scope() {
    // An inner scope may still hold this frame, so its names must be dropped here and not with the
    // last reference.
    frame_->bindings.clear();
}

void Scope::bind(QStringView name, Getter getter) {
    std::shared_ptr<Binding>& binding = frame_->bindings[upper1252(name)];
    // Only the getter changes, so whoever already holds this Binding reads through the new one.
    if (binding)
        binding->getter = std::move(getter);
    else
        binding = std::make_shared<Binding>(Binding{name.toString(), std::move(getter)});
}

std::shared_ptr<const Binding> Scope::find(QStringView name) const {
    const QString key = upper1252(name);
    for (const Frame* frame = frame_.get(); frame; frame = frame->outer.get()) {
        const auto found = frame->bindings.constFind(key);
        if (found != frame->bindings.cend())
            return *found;
    }
    return nullptr;
}

} // namespace orv::expr
