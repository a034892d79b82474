/*
 * Turns the property lists of sprite sheets into frames that can be looked up by name. Loading by
 * list name first works out the sheet image, then loads its texture and hands the text to the
 * parser, which stores each frame whose geometry is usable. All lists share one map, so a later
 * frame replaces an earlier one of the same name. Lists that gave at least one frame are
 * remembered and not added twice.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/platform/AssetReport.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

// Value element that follows <key>name</key> in a plist dict.
pugi::xml_node dictValue(pugi::xml_node dict, const char* name) {
    // A plist dict is flat: keys and values alternate as siblings, so the value is the next
    // element after the matching key. A missing key gives an empty node, on which pugixml lookups
    // simply find nothing, so calls can be nested.
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        if (std::strcmp(n.name(), "key") == 0 && std::strcmp(n.child_value(), name) == 0) {
            pugi::xml_node v = n.next_sibling();
            while (v && v.type() != pugi::node_element) v = v.next_sibling();
            return v;
        }
    }
    return {};
}

// All numbers in a string like "{{1,2},{3,4}}"; false when fewer than `want` finite ones.
bool parseNumbers(const char* s, float* out, int want) {
    // Braces and commas are just stepped over, so "{{1,2},{3,4}}" gives 1, 2, 3, 4. Numbers beyond
    // the wanted count are ignored, and a failure may leave the first part of out already written.
    int found = 0;
    while (s && *s && found < want) {
        if ((*s >= '0' && *s <= '9') || *s == '-' || *s == '+' || *s == '.') {
            char* end = nullptr;
            float v = std::strtof(s, &end);
            // A lone sign or point, as in "{-,5}", converts to nothing; without this step the loop
            // would stay on it forever.
            if (end == s) {
                ++s;
                continue;
            }
            if (!std::isfinite(v)) return false;
            out[found++] = v;
            s = end;
        } else {
            ++s;
        }
    }
    return found == want;
}

bool numberValue(pugi::xml_node dict, const char* key, float& out) {
    pugi::xml_node v = dictValue(dict, key);
    if (!v) return false;
    // With one number wanted, a failure leaves out as it was. readFrame relies on this to keep its
    // zero offsets.
    return parseNumbers(v.child_value(), &out, 1);
}

bool boolValue(pugi::xml_node dict, const char* key) {
    pugi::xml_node v = dictValue(dict, key);
    // A plist boolean is the element's name, not its text; a missing key counts as false.
    return v && std::strcmp(v.name(), "true") == 0;
}

// One frame dict to a frame; false when its geometry is missing or unusable.
bool readFrame(pugi::xml_node d, Texture* texture, Rect& rect, bool& rotated, Vec2& offset, Size& original) {
    float f[4];
    if (pugi::xml_node frame = dictValue(d, "frame")) {
        // A malformed "frame" string rejects the entry even if the separate x, y, width and height
        // keys exist.
        if (!parseNumbers(frame.child_value(), f, 4)) return false;
    } else if (!(numberValue(d, "x", f[0]) && numberValue(d, "y", f[1]) && numberValue(d, "width", f[2]) &&
                 numberValue(d, "height", f[3]))) {
        return false;
    }
    if (f[0] < 0 || f[1] < 0 || f[2] <= 0 || f[3] <= 0) return false;
    rect = Rect(f[0], f[1], f[2], f[3]);
    rotated = boolValue(d, "rotated");
    // The stored region must lie inside the sheet.
    float regionW = rotated ? f[3] : f[2], regionH = rotated ? f[2] : f[3];
    // A rotated picture of 10 by 30 at x 100 covers 30 pixels across, so the sheet must be 130
    // wide. The half pixel allows for decimal values that land slightly over the edge.
    if (f[0] + regionW > float(texture->getPixelsWide()) + 0.5f ||
        f[1] + regionH > float(texture->getPixelsHigh()) + 0.5f)
        return false;
    offset = Vec2();
    float o[2];
    if (pugi::xml_node off = dictValue(d, "offset")) {
        // Bad trim data does not reject the frame: the offset stays zero, and below the original
        // size stays that of the rectangle.
        if (parseNumbers(off.child_value(), o, 2)) offset = Vec2(o[0], o[1]);
    } else {
        numberValue(d, "offsetX", offset.x);
        numberValue(d, "offsetY", offset.y);
    }
    original = rect.size;
    if (pugi::xml_node src = dictValue(d, "sourceSize")) {
        if (parseNumbers(src.child_value(), o, 2) && o[0] > 0 && o[1] > 0) original = Size(o[0], o[1]);
    } else {
        float w = 0, h = 0;
        if (numberValue(d, "originalWidth", w) && numberValue(d, "originalHeight", h) && w > 0 && h > 0)
            original = Size(w, h);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    // Keeps the slash so a file name can be appended directly: "ui/a.plist" gives "ui/", and a
    // bare name gives an empty string.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

size_t SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string xml = FileUtils::instance().getStringFromFile(plist);
    if (xml.empty()) {
        AssetReport::problem(plist, "missing or empty sprite-sheet list");
        return 0;
    }
    std::string image;
    pugi::xml_document doc;
    if (doc.load_buffer(xml.data(), xml.size())) {
        pugi::xml_node root = doc.child("plist").child("dict");
        pugi::xml_node name = dictValue(dictValue(root, "metadata"), "textureFileName");
        if (name && *name.child_value()) image = folderOf(plist) + name.child_value();
    }
    if (image.empty()) {
        image = plist;
        size_t dot = image.rfind(".plist");
        // Strips the ending only at the very end of the name: in "ui.plist" the dot is at 2, and 2
        // + 6 equals the length 8, which leads to "ui.png".
        if (dot != std::string::npos && dot + 6 == image.size()) image.erase(dot);
        image += ".png";
    }
    return addSpriteFramesWithFile(plist, image);
}

size_t SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // Only the list's name is compared, so the same list with another image is skipped as well. A
    // result of 0 can therefore mean already loaded.
    if (std::find(loadedFiles_.begin(), loadedFiles_.end(), plist) != loadedFiles_.end()) return 0;
    Texture* texture = TextureCache::instance().addImage(textureFile);
    if (!texture) return 0;
    std::string xml = FileUtils::instance().getStringFromFile(plist);
    size_t added = addSpriteFramesWithData(xml.data(), xml.size(), texture);
    // A list that gave no frame is not recorded, so a later call can try it again.
    if (added > 0) loadedFiles_.push_back(plist);
    else
        AssetReport::problem(plist,
                             xml.empty() ? "missing sprite-sheet list" : "damaged sprite-sheet list (no frame read)");
    return added;
}

size_t SpriteFrameCache::addSpriteFramesWithData(const char* xml, size_t size, Texture* texture) {
    if (!xml || size == 0 || !texture) return 0;
    pugi::xml_document doc;
    if (!doc.load_buffer(xml, size)) return 0;
    pugi::xml_node frames = dictValue(doc.child("plist").child("dict"), "frames");
    if (!frames || std::strcmp(frames.name(), "dict") != 0) return 0;
    size_t added = 0;
    // The walk goes from key to key, so an entry whose value is missing or not a dict is passed
    // over without upsetting the next ones.
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node d = k.next_sibling();
        while (d && d.type() != pugi::node_element) d = d.next_sibling();
        if (!d || std::strcmp(d.name(), "dict") != 0 || !*k.child_value()) continue;
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        if (!readFrame(d, texture, rect, rotated, offset, original)) continue;
        SpriteFrame* frame = SpriteFrame::create(texture, rect, rotated, offset, original);
        if (!frame) continue;
        frames_[k.child_value()] = frame;
        ++added;
    }
    return added;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame && !name.empty()) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    // The names must go together with the frames, or the same lists would be refused when loaded
    // again.
    loadedFiles_.clear();
}

}  // namespace eng
