#pragma once
// Scene-graph node: transform, children ordered by (z, arrival), timers and actions.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace eng {

class Action;
class Renderer;
class Scheduler;
class ActionManager;
class Touch;
class Sprite;
class ParticleSystem;

// Called with the frame time in seconds.
using TimerCallback = std::function<void(float)>;
// Repeat count meaning "until unscheduled".
constexpr unsigned kRepeatForever = 0xFFFFFFFEu;
constexpr int kInvalidTag = -1;

class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // --- transform (rotation in degrees, clockwise) ---
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    // Anchor point in points (anchor x content size).
    Vec2 getAnchorPointInPoints() const {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }
    // When true (layers, scenes) the anchor does not offset the node.
    void setIgnoreAnchorPointForPosition(bool v);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    // Scale when x and y agree (x otherwise).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    int getZOrder() const { return zOrder_; }
    // Changes z within the parent; resorts lazily.
    void setZOrder(int z);

    // --- colour (used by sprites, labels, layers; plain nodes store it) ---
    virtual void setColor(const Color3B& c) { color_ = c; }
    virtual const Color3B& getColor() const { return color_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    virtual uint8_t getOpacity() const { return opacity_; }

    // --- hierarchy ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    // Removing during a traversal leaves a slot that is compacted afterwards.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    // Takes every node of `nodes` off its parent, each parent's children compacted in one pass
    // that keeps the others' order (a bomb clears a screen of bullets at once); then each
    // leaves (exit, cleanup, release) as removeFromParent would have it, in the order given.
    // Nodes without a parent are skipped; a call with no nodes makes its working list.
    static void removeFromParents(Node* const* nodes, size_t count, bool cleanup = true);
    // Marked by removeFromParents and not gone yet.
    bool isLeaving() const { return leaving_; }
    void removeFromParent(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    // Live children in drawing order (sorted by z then arrival). Null slots are skipped.
    const std::vector<Node*>& getChildren() const;
    // Room for `count` children, so a crowd added later does not grow the list.
    void reserveChildren(size_t count) { children_.reserve(count); }
    // A node without children yet takes the room of a list made earlier (at a load) and hands
    // back its own empty one, so children added in play grow nothing.
    void adoptChildrenRoom(std::vector<Node*>& room) {
        if (children_.empty() && room.empty()) children_.swap(room);
    }
    size_t getChildrenCount() const;
    // False when the node has never had a child or lost them all (a cheap test; slots left
    // by a removal during a walk still count).
    bool hasChildren() const { return !children_.empty(); }
    Node* getParent() const { return parent_; }
    void setParent(Node* p) { parent_ = p; }
    // Moves this node under another parent keeping it alive.
    void reparent(Node* newParent, int z);
    bool isRunning() const { return running_; }

    // --- geometry conversions ---
    // Transform from this node's space to its parent's; rebuilt only after a change.
    AffineTransform nodeToParentTransform() const { return transformDirty_ ? buildParentTransform() : transform_; }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // Like convertToNodeSpace, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // Content rectangle in the parent's space.
    Rect boundingBox() const;

    // --- life cycle hooks ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and its children.
    virtual void cleanup();
    // The frame or the design area changed shape: nodes anchored to the visible edges place
    // themselves again. The default passes the call on to the children.
    virtual void layoutForVisibleArea();

    // --- drawing ---
    // Draws this node and its children; skipped when invisible.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Draws this node's own content with its world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);
    // The node as a sprite or a particle system, or null: batches ask this of every child in
    // every frame, where a dynamic_cast would cost a type-name comparison each time.
    virtual Sprite* asSprite() { return nullptr; }
    virtual const ParticleSystem* asParticleSystem() const { return nullptr; }

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag);
    size_t numberOfRunningActions() const;

    // --- timers (see Scheduler for the timing rule) ---
    // Calls update(dt) every frame.
    void scheduleUpdate();
    // Per-frame update ordered against others: lower priorities run first (default 0).
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    // First call one interval after scheduling (or at `delay` when given), `repeat`+1 calls in all.
    // Scheduling an existing key replaces it (call-back and timing start afresh).
    void schedule(TimerCallback callback, std::string_view key, float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0);
    void scheduleOnce(TimerCallback callback, std::string_view key, float delay);
    void unschedule(std::string_view key);
    bool isScheduled(std::string_view key) const;
    // Every timer and the per-frame update.
    void unscheduleAllTimers();
    // Pauses or resumes this node's timers and actions.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    Scheduler& getScheduler() const;
    ActionManager& getActionManager() const;

    // Order of arrival among siblings, for stable z sorting.
    unsigned getArrivalOrder() const { return arrivalOrder_; }

protected:
    void markTransformDirty() { transformDirty_ = true; }
    AffineTransform buildParentTransform() const;
    // Detaches a child slot (null during a traversal, erased otherwise) and returns it retained.
    Node* detachChildAt(size_t index);
    void beginTraversal() { ++traversalDepth_; }
    void endTraversal();
    void sortChildrenIfNeeded() const;
    void compactChildren();
    // Takes the children marked by removeFromParents out of the list in one pass.
    virtual void detachLeavingChildren();

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    unsigned arrivalOrder_ = 0;
    Color3B color_;
    uint8_t opacity_ = 255;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;      // retained; null while removed during a traversal
    mutable std::vector<Node*> liveChildren_;  // getChildren() while null slots are pending
    mutable bool childrenDirty_ = false;
    int traversalDepth_ = 0;
    bool hasNullSlots_ = false;
    bool leaving_ = false;  // marked by removeFromParents until it has left
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;
    // Sine and cosine of the last non-zero angle the transform was built with.
    mutable float turnedDegrees_ = 0, turnedCos_ = 1, turnedSin_ = 0;

private:
    friend class ActionManager;
    // The action manager's record of this node's actions, kept here so that reaching them
    // (a bomb ends a thousand bullets' flights at once) needs no look-up.
    const void* actionOwner_ = nullptr;
    void* actionRecord_ = nullptr;
};

}  // namespace eng
