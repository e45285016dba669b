/*
 * Turns JSON typed into a text field into a flex node tree and paints the laid-out boxes beside
 * it. An edit sets needsParse, and the same Draw then calls Parse, which applies the text to one
 * long-lived root and records the status. Layout and box collection run again on each frame the
 * window is open, from whatever the root then holds, so text that is not valid JSON leaves the
 * previous picture up.
 */
#include "runner/debug/windows/flex_panel_view.h"

#include <json-c/json.h>

#include <algorithm>
#include <cstring>

#include <imgui.h>

#include "runner/debug/panels/flex_nodes.h"
#include "runner/debug/panels/flex_style_keys.h"
#include "runner/json/json_convert.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
namespace {

constexpr uint32_t kFlexPanelViewColours[14] = {0xff808080, 0xff000080, 0xff008000, 0xff800000, 0xff008080,
                                   0xff808000, 0xff800080, 0xffc0c0c0, 0xff0000c0, 0xff00c000,
                                   0xffc00000, 0xff00c0c0, 0xffc0c000, 0xffc000c0};

constexpr const char* kSample =
    "{\r\n"
    "  \"width\": 250,\r\n"
    "  \"height\": 475,\r\n"
    "  \"padding\": 10,\r\n"
    "  \"nodes\": [\r\n"
    "    {\r\n"
    "      \"flex\": 1,\r\n"
    "      \"rowGap\": 10,\r\n"
    "      \"nodes\": [\r\n"
    "        { \"height\": 60 },\r\n"
    "        { \"flex\": 1, \"marginInline\": 10 },\r\n"
    "        { \"flex\": 2, \"marginInline\": 10 },\r\n"
    "        {\r\n"
    "          \"position\": \"absolute\",\r\n"
    "          \"width\": \"100%\",\r\n"
    "          \"bottom\": 0,\r\n"
    "          \"height\": 64,\r\n"
    "          \"flexDirection\": \"row\",\r\n"
    "          \"alignItems\": \"center\",\r\n"
    "          \"justifyContent\": \"space-around\",\r\n"
    "          \"nodes\": [\r\n"
    "            { \"width\": 40, \"height\": 40 },\r\n"
    "            { \"width\": 40, \"height\": 40 },\r\n"
    "            { \"width\": 40, \"height\": 40 },\r\n"
    "            { \"width\": 40, \"height\": 40 }\r\n"
    "          ]\r\n"
    "        }\r\n"
    "      ]\r\n"
    "    }\r\n"
    "  ]\r\n"
    "}\r\n";

// The nodes' boxes with positions accumulated from the root's, root first, depth first.
void CollectBoxes(const flex::FlexNode* node, float x, float y, std::vector<BwFlexPanelView::Box>* out) {
  // Layout offsets are relative to the parent: a child at left 10 in a parent boxed at 20 lands at
  // 30. x and y are passed by value, so one child's offset does not leak into its siblings.
  x += Debug_FlexNodeGetLayoutLeft(node);
  y += Debug_FlexNodeGetLayoutTop(node);
  out->push_back({x, y, Debug_FlexNodeGetLayoutWidth(node), Debug_FlexNodeGetLayoutHeight(node)});
  for (int i = 0; i < Debug_FlexNodeGetChildCount(node); ++i) CollectBoxes(Debug_FlexNodeGetChild(node, i), x, y, out);
}

}  // namespace
}  // namespace bw

BwFlexPanelView::BwFlexPanelView() : BwDebugWindowBase("FlexPanel", bw::kDebugWindowFlexPanel) {
  source.assign(size_t(kSourceSize), 0);
  // The buffer is zeroed first and the copy stops one byte short, so the text stays terminated
  // whatever the sample's length.
  std::strncpy(source.data(), bw::kSample, source.size() - 1);
}

void BwFlexPanelView::Parse() {
  // Cleared before anything can fail, so bad text is tried once and not again on each frame.
  needsParse = false;
  // The root outlives each parse, so a style key that new text leaves out keeps its earlier value.
  if (root == nullptr) root = bw::FlexNode_Create();
  json_tokener* tokener = json_tokener_new();
  json_object* parsed = json_tokener_parse_ex(tokener, source.data(), int(std::strlen(source.data())));
  // Read before the tokener is freed, because the error is kept inside it.
  const json_tokener_error error = json_tokener_get_error(tokener);
  json_tokener_free(tokener);
  if (error != json_tokener_success) {
    // Incomplete text is malformed too: nothing follows it.
    status = json_tokener_error_desc(error == json_tokener_continue ? json_tokener_error_parse_eof : error);
    // `parsed` is null after a failed parse, which json_object_put accepts. Returning here leaves
    // the root as the last good text made it.
    json_object_put(parsed);
    return;
  }
  RValue value;
  value.flags = 0;
  bw::RValue_FromJSON(&value, "", parsed);
  json_object_put(parsed);
  status = bw::FlexNode_ApplyStruct(root, &value) ? std::string() : bw::Debug_FlexPanelLastError();
  bw::RValue_ReleaseIfRef(&value);
}

void BwFlexPanelView::Draw() {
  ImGui::SetNextWindowSize(ImVec2(500, 400), ImGuiCond_Once);
  if (ImGui::Begin("FlexPanel", &visible)) {
    ImGui::Columns(2);
    ImGui::BeginGroup();
    // A parse already pending skips the field for this frame; otherwise the field's false result
    // would overwrite the flag and the text would not be parsed.
    if (!needsParse) {
      const ImVec2 size(-1, ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeightWithSpacing());
      needsParse = ImGui::InputTextMultiline("##flexpanelsource", source.data(), source.size(), size,
                                             ImGuiInputTextFlags_AllowTabInput);
    }
    if (needsParse) Parse();
    ImGui::TextUnformatted(status.empty() ? "ok" : status.c_str());
    ImGui::EndGroup();
    ImGui::NextColumn();
    if (root != nullptr) {
      // The space offered to the root is fixed, not the column's size; fitting to the column is
      // done by the scale below.
      bw::Debug_FlexNodeCalculateLayout(root, 1920, 1080, bw::flex::DIRECTION_LTR);
      boxes.clear();
      bw::CollectBoxes(root, 0, 0, &boxes);
      float right = 0, bottom = 0;
      for (size_t i = 1; i < boxes.size(); ++i) {
        right = std::max(right, boxes[i].x + boxes[i].width);
        bottom = std::max(bottom, boxes[i].y + boxes[i].height);
      }
      const ImVec2 available = ImGui::GetContentRegionAvail();
      // The picture is shrunk to fit, not enlarged: boxes reaching 200 across in a column 400 wide
      // keep a factor of 1.
      float scale = available.x < right ? available.x / right : 1.0f;
      if (available.y < bottom) scale *= available.y / bottom;
      const ImVec2 at = ImGui::GetCursorScreenPos();
      ImDrawList* draw = ImGui::GetWindowDrawList();
      for (size_t n = 0; n < boxes.size(); ++n) {
        const Box& b = boxes[n];
        const ImVec2 p0(at.x + b.x * scale, at.y + b.y * scale);
        const ImVec2 p1(p0.x + b.width * scale, p0.y + b.height * scale);
        // Boxes come parent first, so children are painted over their parents. The fifteenth box
        // takes the first colour again.
        draw->AddRectFilled(p0, p1, bw::kFlexPanelViewColours[n % 14]);
        draw->AddRect(p0, p1, IM_COL32(0, 0, 0, 255), 0, 0, 1.0f);
      }
    }
    ImGui::Columns(1);
  }
  // Both calls run even when Begin returns false: ImGui requires the matching End, and
  // RecordCollapsed must come before it, while this window is still the current one.
  RecordCollapsed();
  ImGui::End();
}
