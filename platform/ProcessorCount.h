// How many processors this process may run on at once: the CPUs of its affinity mask, fewer
// where its cgroup's CPU quota allows less (a container given two CPUs of a 64-core host).
#pragma once

#include <optional>
#include <string_view>

namespace orvalis {

int UsableProcessors();

// A cgroup's CPU quota as the number of processors it amounts to (rounded up), from the text of
// a cgroup v2 "cpu.max" file ("200000 100000", or "max 100000" for none); nullopt for no quota
// or text not understood.
std::optional<int> ProcessorsOfCpuMax(std::string_view text);
// The same from cgroup v1's cpu.cfs_quota_us and cpu.cfs_period_us texts (a quota of -1: none).
std::optional<int> ProcessorsOfCfsQuota(std::string_view quota, std::string_view period);

}  // namespace orvalis
