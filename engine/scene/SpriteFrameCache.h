#pragma once
// Sprite frames by name, loaded from sheet frame lists.
//
// Frame-list format (an XML property list, read with pugixml):
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <plist version="1.0">
//   <dict>
//     <key>frames</key>
//     <dict>
//       <key>jet1.png</key>
//       <dict>
//         <key>frame</key>      <string>{{x,y},{w,h}}</string>
//         <key>offset</key>     <string>{ox,oy}</string>
//         <key>rotated</key>    <false/>
//         <key>sourceSize</key> <string>{sw,sh}</string>
//       </dict>
//       ...
//     </dict>
//     <key>metadata</key>
//     <dict>
//       <key>textureFileName</key> <string>enemySprite.png</string>
//       <key>size</key>            <string>{W,H}</string>
//     </dict>
//   </dict>
//   </plist>
//
// - frame: x, y of the region's top-left corner in the sheet image (pixels, y down from the
//   image's top row) and the picture's upright width and height w, h. With <true/> under
//   "rotated" the region is stored turned 90 degrees clockwise and covers h x w pixels of the
//   sheet. Numbers may be integers or decimals.
// - offset (optional, default {0,0}): centre of the trimmed picture minus centre of the
//   original, in points, y up. sourceSize (optional, default {w,h}): the untrimmed size.
// - Instead of the "frame" string a frame dict may give the integers or reals under the keys
//   "x", "y", "width", "height" (and optionally "offsetX", "offsetY", "originalWidth",
//   "originalHeight"); the meaning is the same.
// - metadata/textureFileName (optional) names the sheet image relative to the frame list's
//   folder; without it the image is the frame list's name with ".plist" replaced by ".png".
// Malformed entries are skipped; a missing or malformed file adds nothing.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Loads every frame of a frame list; the sheet image as described above. Returns the
    // number of frames added (0 when the file or its image is missing or malformed).
    // Loading the same list again adds nothing new.
    size_t addSpriteFramesWithFile(const std::string& plist);
    // The same with the sheet image given.
    size_t addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Parses a frame list held in memory against a texture.
    size_t addSpriteFramesWithData(const char* xml, size_t size, Texture* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null for an unknown name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrames();
    size_t size() const { return frames_.size(); }

private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::vector<std::string> loadedFiles_;
};

}  // namespace eng
