#pragma once
// The timeline chunk ("TMLN"): one record per timeline with its moments' action records.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bw::datawin {

class Writer;

// A moment's action list: with a code number, a list of one action record that names it (its
// ninth word); otherwise `action` holds the list's raw bytes, and no bytes write a null reference.
struct TimelineMoment {
  TimelineMoment(int32_t t, std::vector<uint8_t> list = {}, std::optional<int32_t> number = {})
      : time(t), action(std::move(list)), code(number) {}
  int32_t time;
  std::vector<uint8_t> action;
  std::optional<int32_t> code;
};
struct TimelineRecord {
  std::string name;
  std::vector<TimelineMoment> moments;
};
void WriteTimelineChunk(Writer& w, const std::vector<TimelineRecord>& timelines,
                        const std::vector<bool>& emptySlots = {});

}  // namespace bw::datawin
