#pragma once
// The timeline chunk ("TMLN"): one record per timeline with its moments' action records.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bw::datawin {

class Writer;

struct TimelineRecord {
  std::string name;
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> moments;  // time, action record bytes
};
void WriteTimelineChunk(Writer& w, const std::vector<TimelineRecord>& timelines,
                        const std::vector<bool>& emptySlots = {});

}  // namespace bw::datawin
