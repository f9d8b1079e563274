#pragma once

#include <string>

namespace Content {

// One problem found while reading an authored file: which file, where in it and what is wrong.
struct Fault {
    enum class Severity { Error, Note };

    std::string file;
    // A JSON path such as "locationSpots[3].connectedSpotsIds[1]"; empty for the file as a whole.
    std::string place;
    std::string message;
    // Set (1-based) for syntax errors only, where no path exists yet.
    int line = 0;
    int column = 0;
    Severity severity = Severity::Error;

    bool IsError() const { return severity == Severity::Error; }

    // "FILE: PLACE: MESSAGE", "FILE:LINE:COL: MESSAGE" for syntax errors; notes say "note: ".
    std::string ToString() const;
};

} // namespace Content
