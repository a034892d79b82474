/*
 * Keeps a tree of retained children, passes life-cycle calls, layout and drawing down it, and
 * hands timers and actions to the shared scheduler and action manager. Walks that call into
 * children are bracketed by beginTraversal and endTraversal; while one is open, a removal only
 * empties its slot and sorting waits, so indexes stay valid when a hook changes the tree. Setters
 * merely mark the transform or the child order stale, and each is rebuilt when next needed. A
 * child added to a running node enters at once; a removed one exits if running, is cleaned up on
 * request, and is released.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include <cassert>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/FindFromBothEnds.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"

namespace eng {

namespace {
// Shared by all nodes. Only the order among siblings matters, so gaps in a parent's numbers do no
// harm.
unsigned g_arrivalCounter = 0;

// With equal z the later arrival is drawn later, and so on top.
bool drawsBefore(const Node* a, const Node* b) {
    if (a->getZOrder() != b->getZOrder()) return a->getZOrder() < b->getZOrder();
    return a->getArrivalOrder() < b->getArrivalOrder();
}
}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() = default;

Node::~Node() {
    // Timers and actions retain their node, so none are left by now.
    for (Node* child : children_) {
        if (!child) continue;
        // Others may still hold the child, so its plain parent pointer must not outlive this node.
        // No exit or cleanup hooks run from here.
        child->parent_ = nullptr;
        child->release();
    }
}

// --- transform ---

void Node::setPosition(const Vec2& p) {
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& a) {
    anchorPoint_ = a;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool v) {
    ignoreAnchor_ = v;
    markTransformDirty();
}

void Node::setContentSize(const Size& s) {
    contentSize_ = s;
    markTransformDirty();
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    markTransformDirty();
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setZOrder(int z) {
    zOrder_ = z;
    // Only flags the list: a walk in progress keeps its order, and the next sort outside a walk
    // applies the new z.
    if (parent_) parent_->childrenDirty_ = true;
}

// --- hierarchy ---

void Node::addChild(Node* child) {
    if (child) addChild(child, child->zOrder_, child->tag_);
}

void Node::addChild(Node* child, int z) {
    if (child) addChild(child, z, child->tag_);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    assert(!child->parent_ && "child already has a parent");
    // Where assertions are compiled out, the child simply stays with its present parent; reparent
    // is the way to move it.
    if (child->parent_) return;
    for (const Node* p = this; p; p = p->parent_)
        if (p == child) return;  // would make a cycle
    // This reference belongs to the list and is given back on removal or in the destructor.
    child->retain();
    children_.push_back(child);
    child->parent_ = this;
    child->zOrder_ = z;
    child->tag_ = tag;
    child->arrivalOrder_ = ++g_arrivalCounter;
    childrenDirty_ = true;
    // A walk already under way took its child count beforehand and will not reach this child, so
    // both hooks are called here.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

Node* Node::detachChildAt(size_t index) {
    Node* child = children_[index];
    // Erasing during a walk would shift the later children: with A, B, C and the walk at A,
    // removing A would move B into slot 0 and the walk would skip it. The list's reference is not
    // dropped here; the caller releases it.
    if (traversalDepth_ > 0) {
        children_[index] = nullptr;
        hasNullSlots_ = true;
    } else {
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    child->parent_ = nullptr;
    return child;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // A bullet batch loses its oldest and, when cleared, its newest children: both are quick.
    const size_t i = findFromBothEnds(children_, child);
    // setParent can name this node as parent without the child being in the list.
    if (i == children_.size()) return;
    // Detached first, so a hook that removes it again finds nothing to do.
    detachChildAt(i);
    // A child that never entered gets no exit hooks.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the timers and actions survive, paused by onExit, and resume when the node
    // enters again.
    if (cleanup) child->cleanup();
    // Comes last, since it may destroy the child.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Through removeChild, so subclasses that track their children see every removal.
    RefPtr<Node> keep(this);
    // Inside a traversal the removals leave empty slots, so the index can run straight on.
    // Children that an exit hook adds lie beyond n and stay.
    beginTraversal();
    const size_t n = children_.size();
    for (size_t i = 0; i < n; ++i)
        if (Node* child = children_[i]) removeChild(child, cleanup);
    endTraversal();
}

namespace {
// Starting capacity only; the list grows if more parents turn up.
constexpr size_t kParentsAtOnce = 16;
}  // namespace

void Node::removeFromParents(Node* const* nodes, size_t count, bool cleanup) {
    // A handful at most: the bullet batches and the battle layer. Made at the first call,
    // which a scene's load may make with no nodes.
    static std::vector<Node*> parents = [] {
        std::vector<Node*> made;
        made.reserve(kParentsAtOnce);
        return made;
    }();
    // Works in three passes: mark the nodes and collect each distinct parent, let every parent
    // drop its marked children, then run the exit hooks. The nodes array is read again in the last
    // pass, so it must stay unchanged until the call returns.
    parents.clear();
    for (size_t i = 0; i < count; ++i) {
        Node* node = nodes[i];
        if (!node || !node->parent_ || node->leaving_) continue;
        node->leaving_ = true;
        if (std::find(parents.begin(), parents.end(), node->parent_) == parents.end()) parents.push_back(node->parent_);
    }
    // The parents list is not read after this loop, so a hook below that calls this function again
    // may refill it.
    for (Node* parent : parents) parent->detachLeavingChildren();
    for (size_t i = 0; i < count; ++i) {
        Node* child = nodes[i];
        if (!child || !child->leaving_) continue;
        child->leaving_ = false;
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        // Gives back the reference taken in addChild, which detachLeavingChildren leaves in place.
        child->release();
    }
}

// For A, B, C, D with B and D marked, A stays in slot 0, C moves to slot 1 and the list shrinks to
// 2. The references of B and D remain for removeFromParents to release.
void Node::detachLeavingChildren() {
    size_t kept = 0;
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* child = children_[i];
        if (child && child->leaving_) {
            child->parent_ = nullptr;
            // During a traversal the slot stays, empty, until the walk ends.
            if (traversalDepth_ > 0) {
                children_[i] = nullptr;
                hasNullSlots_ = true;
            }
            continue;
        }
        if (traversalDepth_ == 0) children_[kept++] = child;
    }
    if (traversalDepth_ == 0) children_.resize(kept);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Looks at direct children only. If several share the tag, the first in the current list order
// wins, and that order may not be sorted yet.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child && child->tag_ == tag) return child;
    return nullptr;
}

// During a walk the order may be stale, as sorting is put off. With empty slots pending, the
// result is a separate list that the next such call overwrites, so the reference should not be
// kept.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    if (!hasNullSlots_) return children_;
    liveChildren_.clear();
    for (Node* child : children_)
        if (child) liveChildren_.push_back(child);
    return liveChildren_;
}

size_t Node::getChildrenCount() const {
    size_t n = 0;
    for (Node* child : children_)
        if (child) ++n;
    return n;
}

void Node::reparent(Node* newParent, int z) {
    if (!newParent) return;
    for (const Node* p = newParent; p; p = p->parent_)
        if (p == this) return;  // under itself: refused before it is detached
    // Under the same parent only z changes; the node neither exits nor gets a new arrival number.
    if (newParent == parent_) {
        setZOrder(z);
        return;
    }
    RefPtr<Node> keep(this);
    // Keeps timers and actions for the new parent. The list's reference goes here and may be the
    // last one, hence the RefPtr above.
    removeFromParent(false);
    newParent->addChild(this, z, tag_);
}

void Node::sortChildrenIfNeeded() const {
    // Reordering under a walk could make it skip or repeat children. The flag stays set, so a
    // later call outside the walk sorts. Outside a walk there are no empty slots, which the
    // comparison relies on.
    if (!childrenDirty_ || traversalDepth_ > 0) return;
    // Insertion sort: stable, allocation-free, and new children arrive at the end.
    for (size_t i = 1; i < children_.size(); ++i) {
        Node* c = children_[i];
        size_t j = i;
        // A new child of z -1 behind siblings of z 0, 0, 1 shifts all three right and lands in
        // slot 0.
        while (j > 0 && drawsBefore(c, children_[j - 1])) {
            children_[j] = children_[j - 1];
            --j;
        }
        children_[j] = c;
    }
    childrenDirty_ = false;
}

void Node::compactChildren() {
    size_t live = 0;
    for (Node* child : children_)
        if (child) children_[live++] = child;
    children_.resize(live);
    hasNullSlots_ = false;
}

void Node::endTraversal() {
    // Walks can nest when a hook starts another one; only the end of the outermost may move slots.
    if (--traversalDepth_ == 0 && hasNullSlots_) compactChildren();
}

// --- geometry ---

AffineTransform Node::buildParentTransform() const {
    float radians = degreesToRadians(rotation_);
    // Most nodes never turn: cos 0 is 1 and sin(+-0) is +-0, without the library call.
    float c = 1, s = radians;
    if (radians != 0) {
        // A shot or an enemy moves every frame but seldom turns: the sine and cosine of its
        // last angle serve until the angle changes.
        if (rotation_ != turnedDegrees_) {
            turnedCos_ = std::cos(radians);
            turnedSin_ = std::sin(radians);
            turnedDegrees_ = rotation_;
        }
        c = turnedCos_;
        s = turnedSin_;
    }
    AffineTransform t;
    // Clockwise rotation after scaling, about the anchor point.
    t.a = c * scaleX_;
    // At 90 degrees and scale 1, c is 0 and s is 1, so the x axis (1, 0) turns to (0, -1).
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    Vec2 ap = getAnchorPointInPoints();
    float x = position_.x, y = position_.y;
    // Makes the position name the content's origin instead of its anchor. For a 100 x 40 node with
    // anchor (0.5, 0.5) at (200, 100), unscaled and unturned, the origin lands at (200, 100) when
    // the anchor is ignored and at (150, 80) otherwise. Scaling and turning still go about the
    // anchor.
    if (ignoreAnchor_) {
        x += ap.x;
        y += ap.y;
    }
    // Chosen so that the local anchor point maps exactly to (x, y).
    t.tx = x - (t.a * ap.x + t.c * ap.y);
    t.ty = y - (t.b * ap.x + t.d * ap.y);
    // The cached fields are mutable, so const getters can refresh them.
    transform_ = t;
    transformDirty_ = false;
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each step applies the next ancestor's transform after those below it, ending at the root.
    // The product is not cached, so the cost grows with depth on every call.
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return worldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(const Vec2& local) const { return nodeToWorldTransform().apply(local); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    // With the anchor at (50, 20), a local point (60, 20) comes out as (10, 0).
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Rect Node::boundingBox() const {
    // Covers the node's own content size; children reaching outside it are not counted.
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- life cycle ---

void Node::onEnter() {
    RefPtr<Node> keep(this);
    // Set before the walk because addChild tests it to decide whether a new child enters at once.
    running_ = true;
    resumeSchedulerAndActions();
    // Children added by these hooks get their own onEnter from addChild.
    beginTraversal();
    const size_t n = children_.size();
    for (size_t i = 0; i < n; ++i)
        if (Node* child = children_[i]; child && !child->running_) child->onEnter();
    endTraversal();
}

void Node::onEnterTransitionDidFinish() {
    RefPtr<Node> keep(this);
    beginTraversal();
    // Children added by a hook lie beyond n; if this node is running, addChild has already given
    // them this call.
    const size_t n = children_.size();
    for (size_t i = 0; i < n; ++i)
        if (Node* child = children_[i]) child->onEnterTransitionDidFinish();
    endTraversal();
}

void Node::onExitTransitionDidStart() {
    RefPtr<Node> keep(this);
    beginTraversal();
    const size_t n = children_.size();
    for (size_t i = 0; i < n; ++i)
        if (Node* child = children_[i]) child->onExitTransitionDidStart();
    endTraversal();
}

void Node::onExit() {
    RefPtr<Node> keep(this);
    // Timers and actions are paused, not dropped, so a node that enters again carries on; cleanup
    // is what removes them.
    pauseSchedulerAndActions();
    // Cleared before the walk, so a child added by an exit hook is not entered into a node that is
    // leaving.
    running_ = false;
    beginTraversal();
    const size_t n = children_.size();
    for (size_t i = 0; i < n; ++i)
        if (Node* child = children_[i]; child && child->running_) child->onExit();
    endTraversal();
}

void Node::cleanup() {
    // Timers and actions hold references to the node, and dropping them could free it before the
    // walk over its children is done.
    RefPtr<Node> keep(this);
    stopAllActions();
    unscheduleAllTimers();
    beginTraversal();
    const size_t n = children_.size();
    for (size_t i = 0; i < n; ++i)
        if (Node* child = children_[i]) child->cleanup();
    endTraversal();
}

void Node::layoutForVisibleArea() {
    RefPtr<Node> keep(this);
    beginTraversal();
    const size_t n = children_.size();
    for (size_t i = 0; i < n; ++i)
        if (Node* child = children_[i]) child->layoutForVisibleArea();
    endTraversal();
}

// --- drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    AffineTransform world = nodeToParentTransform().then(parentToWorld);
    // Has to come before beginTraversal, since sorting is refused during a walk.
    sortChildrenIfNeeded();
    beginTraversal();
    const size_t n = children_.size();
    size_t i = 0;
    // Children below z 0 go under this node's own content. With z -1, 0, 2 the order is -1, the
    // node itself, 0, 2; the break leaves i on the first child of the second group.
    for (; i < n; ++i) {
        Node* child = children_[i];
        if (!child) continue;
        if (child->zOrder_ >= 0) break;
        child->visit(renderer, world);
    }
    draw(renderer, world);
    for (; i < n; ++i)
        if (Node* child = children_[i]) child->visit(renderer, world);
    endTraversal();
}

void Node::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    (void)renderer;
    (void)nodeToWorld;
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node that is not running is added as paused, and onEnter resumes it.
    getActionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { getActionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { getActionManager().removeAction(action); }

void Node::stopActionByTag(int tag) { getActionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) { return getActionManager().getActionByTag(tag, this); }

size_t Node::numberOfRunningActions() const {
    return getActionManager().numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// --- timers ---

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda calls the virtual update, so a subclass only overrides that. Like actions, the
    // update waits for onEnter if the node is not running.
    getScheduler().scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { getScheduler().unscheduleUpdate(this); }

void Node::schedule(TimerCallback callback, std::string_view key, float interval, unsigned repeat, float delay) {
    getScheduler().schedule(std::move(callback), this, key, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(TimerCallback callback, std::string_view key, float delay) {
    // A repeat count of 0 means a single call, made after the delay.
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(std::string_view key) { getScheduler().unschedule(key, this); }

bool Node::isScheduled(std::string_view key) const { return getScheduler().isScheduled(key, const_cast<Node*>(this)); }

void Node::unscheduleAllTimers() { getScheduler().unscheduleAllForTarget(this); }

void Node::pauseSchedulerAndActions() {
    getScheduler().pauseTarget(this);
    getActionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    getScheduler().resumeTarget(this);
    getActionManager().resumeTarget(this);
}

Scheduler& Node::getScheduler() const { return SceneManager::instance().getScheduler(); }

ActionManager& Node::getActionManager() const { return SceneManager::instance().getActionManager(); }

}  // namespace eng
