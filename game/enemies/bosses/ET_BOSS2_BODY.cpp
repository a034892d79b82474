/*
 * Keeps a segment on the track its leader has flown and fires its bullet fans. On every logic tick
 * a moved leader adds its position to the front of the trail, and the segment is then placed by
 * measuring back along that trail. Firing is started from outside through startFire, after which
 * fire repeats under its own key until the fan is complete or the segment leaves the screen.
 * Removal only turns the segment into a wreck: the logic keeps running, so it goes on following.
 */
#include "enemies/bosses/ET_BOSS2_BODY.h"

#include <cmath>

#include "effects/PointStores.h"
#include "engine/base/Ref.h"
#include "engine/core/SceneManager.h"
#include "player/EnemyProjectile4.h"

namespace {

constexpr int kShotsPerFan = 5;
constexpr float kFanInterval = 0.1f;
constexpr float kFireMargin = 10;  // a segment this close to the top or bottom edge holds fire
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

}  // namespace

ET_BOSS2_BODY* ET_BOSS2_BODY::enemyAircraftWithInfo(int hp, int points, ET_BOSS2_HEAD* head, int distance, int index) {
    auto* body = new ET_BOSS2_BODY();
    return eng::autoreleaseIfInit(body, body->initEnemyAircraftWithInfo(hp, points, head, distance, index));
}

bool ET_BOSS2_BODY::initEnemyAircraftWithInfo(int hp, int points, ET_BOSS2_HEAD* head, int distance, int index) {
    return initSegment(kImage, eng::Color3B(160, 80, 200), eng::Vec2(0.5f, 0.5f), hp, points, head, distance, index);
}

// The leader and distance are set before initInfo, because that inherited step calls the virtual
// methodForParsingPath, which lays the trail from both.
bool ET_BOSS2_BODY::initSegment(const char* image, const eng::Color3B& tint, const eng::Vec2& anchor, int hp,
                                int points, ET_BOSS2_HEAD* head, int distance, int index) {
    if (!initSprite(image, tint)) return false;
    setAnchorPoint(anchor);
    leader = head;
    followDistance = distance;
    segmentIndex = index;
    initInfo();
    defineShape();
    setScore(points);
    startWithHitPoints(static_cast<float>(hp));
    return true;
}

// The plain circle, not the head's outline.
void ET_BOSS2_BODY::defineShape() { EnemyAircraft::defineShape(); }  // NOLINT(bugprone-parent-virtual-call)

ET_BOSS2_BODY::~ET_BOSS2_BODY() { point_stores::giveBack(trail); }

// Lays one point per unit upward from the head. For a distance of 56 the points stand at 0 to 55
// above it, 55 units of track, so the segment is first placed once the head has moved at least one
// unit.
void ET_BOSS2_BODY::methodForParsingPath() {
    trail.clear();
    if (!leader) return;
    // The list made at load for this distance, if it is not held already.
    const size_t room = trailRoom(followDistance);
    if (trail.capacity() < room) {
        point_stores::giveBack(trail);
        trail = point_stores::take(room);
    }
    const eng::Vec2 h = leader->getPosition();
    for (int i = 0; i < followDistance; ++i) trail.emplace_back(h.x, h.y + static_cast<float>(i));
}

// Adds up the stretches from the newest point until they reach followDistance, then steps back by
// the excess. With a distance of 56, a stretch of 8 that takes the sum from 52 to 60 has an excess
// of 4, so the segment lands halfway between its two ends.
bool ET_BOSS2_BODY::followTrail() {
    double sum = 0;
    for (size_t i = 0; i + 1 < trail.size(); ++i) {
        const eng::Vec2 newer = trail[i], older = trail[i + 1];
        const double length = newer.distance(older);
        sum += length;
        if (sum < followDistance) continue;
        const double excess = sum - followDistance;
        if (excess > 0 && length > 0) setPosition(older + (newer - older) * static_cast<float>(excess / length));
        else setPosition(older);
        // The older end of this stretch stays, so the next frame can always place the segment.
        trail.resize(i + 2);
        return true;
    }
    return false;
}

void ET_BOSS2_BODY::enemyAircraftLogic(float dt) {
    if (leader) {
        const eng::Vec2 p = leader->getPosition();
        // A head that stands still adds no point, which keeps zero-length stretches from using up
        // the list's fixed room.
        if (trail.empty() || p != trail.front()) {
            if (trail.size() == trail.capacity()) trail.pop_back();  // never grows while flying
            trail.insert(trail.begin(), p);
            followTrail();
        }
    }
    EnemyAircraft::enemyAircraftLogic(dt);
}

void ET_BOSS2_BODY::startFire() {
    if (isRemoved()) return;
    shotCount = 0;
    // Successive fans lean to opposite sides.
    fanSide = fanSide == 0 ? 1 : 0;
    // Scheduled before the direct first shot, so that fire(0) can cancel the volley when the
    // segment is off the screen.
    schedule([this](float t) { fire(t); }, kVolleyKey, kFanInterval);
    fire(0);
}

void ET_BOSS2_BODY::fire(float) {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    const float W = win.width, H = win.height;
    const eng::Vec2 p = getBattlePosition();
    // Leaving the screen ends the fan rather than pausing it; the shots left over are dropped.
    if (!(p.x > 0 && p.x < W && p.y > kFireMargin && p.y < H - kFireMargin)) {
        shotCount = 0;
        unschedule(kVolleyKey);
        return;
    }
    shotCount += 1;
    // Both bullets of a fan lean `lean` degrees off the vertical, up and down the same way.
    const double lean = 12.0 * segmentIndex + 10;
    // This is 180 minus lean, so its tangent is the same with the opposite sign. Segment 1 has 22
    // and 158: side 0 sends both bullets left, side 1 both right, each about 0.4 units sideways
    // per unit of height. Segment 5 leans 70. An index of 7 would pass 90 and swap the sides.
    const double steep = 170.0 - 12.0 * segmentIndex;
    const double up = fanSide == 0 ? steep : lean;
    const double down = fanSide == 0 ? -lean : -steep;
    const double x = p.x, y = p.y;
    const eng::Vec2 top(static_cast<float>(x + (H - y) * std::tan(up * kRadiansPerDegree)), H);
    const eng::Vec2 bottom(static_cast<float>(x + (y + kFireMargin) * std::tan(down * kRadiansPerDegree)),
                           -kFireMargin);
    EnemyProjectile4::createProjectileAtPostion(p, top);
    EnemyProjectile4::createProjectileAtPostion(p, bottom);
    if (shotCount >= kShotsPerFan) {
        shotCount = 0;
        unschedule(kVolleyKey);
    }
}

// The base removal is not called here, so the head takes the wreck off the roster and the layer
// when it goes itself. The isRemoved guard makes a segment score once at most.
void ET_BOSS2_BODY::removeEnemyAircraftAnimated(bool animated) {
    if (isRemoved()) return;
    markRemoved();
    if (animated) explodeAndScore();
    stopAllActions();
    // A wreck holds fire at once, also in the middle of a fan; it keeps following.
    unschedule(kVolleyKey);
    unschedule(kStartFireKey);
    shotCount = 0;
    setColor(eng::Color3B(80, 80, 80));
}

void ET_BOSS2_BODY::cleanup() {
    ET_BOSS2_HEAD::cleanup();
    // Head and segment hold each other through RefPtr; dropping this side breaks the cycle. The
    // logic above checks for a null leader.
    leader = nullptr;
}
