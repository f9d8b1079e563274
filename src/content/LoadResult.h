#pragma once

#include "content/Fault.h"

#include <memory>
#include <utility>
#include <vector>

namespace Content {

// The outcome of loading one authored record: either the complete record (perhaps with notes) or
// the list of every fault found. A record with any fault is never handed out.
template <typename T>
struct LoadResult {
    std::unique_ptr<T> value;
    std::vector<Fault> faults;
    std::vector<Fault> notes;

    bool Ok() const { return value != nullptr; }

    // Splits the findings into errors and notes; keeps the record only when there is no error.
    static LoadResult From(std::unique_ptr<T> record, std::vector<Fault> findings) {
        LoadResult result;
        for (Fault& fault : findings) {
            (fault.IsError() ? result.faults : result.notes).push_back(std::move(fault));
        }
        if (result.faults.empty() && record != nullptr) {
            result.value = std::move(record);
        }
        return result;
    }
};

} // namespace Content
