/*
 * Prepares a battle's drawing ahead of time. A fixed table lists combinations of program,
 * primitive, blend and texture shape; prepareBattleScreens() hands it to the current renderer to
 * warm, then has the overlay headings prepared. The headings depend on the data model's mission
 * and difficulty, so both must be set before the call. A combination that is not in the table is
 * not warmed here, so the table has to follow what the battle draws.
 */
#include "battle/BattleScreens.h"

#include <cstdio>

#include "app/DataModel.h"
#include "app/GameApp.h"
#include "battle/MissionCompleteLayer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/scene/Label.h"

namespace {

using eng::DrawState;
using eng::Primitive;
namespace blend = eng::blend;

constexpr eng::BlendFunc kStraight = blend::straightAlpha();
constexpr eng::BlendFunc kPremultiplied = blend::premultiplied();
constexpr eng::BlendFunc kAdditive = blend::additive();
// The floor's highlight brightens what is under it.
constexpr eng::BlendFunc kBrighten{blend::kDstColor, blend::kOne};

// `wide`, `high`: whether the texture's width and height are powers of two.
constexpr DrawState textured(const char* program, Primitive primitive, eng::BlendFunc blend, bool wide, bool high) {
    DrawState d;
    d.program = program;
    d.primitive = primitive;
    d.blend = blend;
    d.textured = true;
    // The texture's shape is part of the state, which is why the table repeats the same program,
    // primitive and blend with different flags.
    d.powerOfTwoWide = wide;
    d.powerOfTwoHigh = high;
    return d;
}

constexpr DrawState untextured(const char* program, Primitive primitive, eng::BlendFunc blend) {
    // The texture fields keep DrawState's defaults.
    DrawState d;
    d.program = program;
    d.primitive = primitive;
    d.blend = blend;
    return d;
}

// clang-format off
const DrawState kStates[] = {
    // Sprites, sheets, labels and particles.
    textured(eng::shader::kPositionTextureColor, Primitive::Triangles, kPremultiplied, true, true),
    textured(eng::shader::kPositionTextureColor, Primitive::Triangles, kPremultiplied, false, false),
    textured(eng::shader::kPositionTextureColor, Primitive::Triangles, kPremultiplied, true, false),
    textured(eng::shader::kPositionTextureColor, Primitive::Triangles, kAdditive, true, true),
    textured(eng::shader::kPositionTextureColor, Primitive::Triangles, kAdditive, false, false),
    textured(eng::shader::kPositionTextureColor, Primitive::Triangles, kStraight, true, true),
    // Trails.
    textured(eng::shader::kPositionTextureColor, Primitive::TriangleStrip, kPremultiplied, true, true),
    textured(eng::shader::kPositionTextureUColor, Primitive::TriangleStrip, kPremultiplied, true, true),
    // The floor and its highlight.
    textured(eng::shader::kPositionTexture, Primitive::Triangles, kAdditive, true, true),
    untextured(eng::shader::kPositionColor, Primitive::Triangles, kBrighten),
    // Colour layers, gradients, fades and the dim ground of the overlays.
    untextured(eng::shader::kPositionColor, Primitive::Triangles, kStraight),
    untextured(eng::shader::kPositionColor, Primitive::Triangles, kAdditive),
    untextured(eng::shader::kPositionColor, Primitive::Triangles, kPremultiplied),
    // Lightning.
    untextured(eng::shader::kPositionUColor, Primitive::Lines, kStraight),
    untextured(eng::shader::kPositionUColor, Primitive::Lines, kPremultiplied),
};
// clang-format on

// The overlays' headings, in the fonts and boxes their layers use.
void prepareHeadings() {
    // Headings from an earlier call go first, since the set made below changes with the mission.
    eng::Label::dropPrepared();
    const eng::Size box(640, 80);
    auto heading = [&](const char* text, float size) {
        eng::Label::prepare(text, gameFonts[0], size, box, eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    };
    heading("GAME OVER", 40);
    heading("ARE YOU SURE?", 32);
    DataModel* model = DataModel::sharedDataModel();
    // Mission 6 completes a difficulty, so a congratulation and two lines naming this mode and the
    // next take the place of the plain heading.
    if (model->gameMission == 6) {
        heading("CONGRATULATIONS!", 40);
        char text[96];
        // snprintf cuts a long text instead of overrunning: of 95 usable characters this sentence
        // takes 25 and leaves 70 for the difficulty's name; the question below leaves 68.
        std::snprintf(text, sizeof text, "You have completed %s mode!", model->getGameDifficulty().c_str());
        heading(text, 32);
        std::snprintf(text, sizeof text, "Do you want to start %s mode?",
                      MissionCompleteLayer::nextDifficulty(model->getGameDifficulty()).c_str());
        heading(text, 32);
    } else {
        heading("MISSION COMPLETE", 40);
    }
}

}  // namespace

const eng::DrawState* battleDrawStates(size_t& count) {
    // Taken from the table itself, 15 rows at present, so adding a row needs no change here.
    count = sizeof kStates / sizeof kStates[0];
    // The table has static storage: the caller may keep the pointer and must not free it.
    return kStates;
}

void prepareBattleScreens() {
    size_t count = 0;
    const DrawState* states = battleDrawStates(count);
    eng::Renderer::current().warmDrawStates(states, count);
    prepareHeadings();
}
