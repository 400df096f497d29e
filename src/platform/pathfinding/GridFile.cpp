#include "platform/pathfinding/GridFile.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace platform::pathfinding {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& file, const std::string& what) {
    throw GridFileError(file + ": " + what);
}

int IntAt(const json& array, size_t i, const std::string& file, const std::string& where) {
    if (!array.is_array() || i >= array.size() || !array[i].is_number_integer())
        Fail(file, where + " must be a whole number");
    return array[i].get<int>();
}

void ReadMap(const json& doc, GridFile& grid, const std::string& file) {
    if (!doc.contains("width") || !doc["width"].is_number_integer() || !doc.contains("height") ||
        !doc["height"].is_number_integer())
        Fail(file, "'width' and 'height' must be whole numbers");
    grid.width = doc["width"].get<int>();
    grid.height = doc["height"].get<int>();
    if (grid.width <= 0 || grid.height <= 0 ||
        static_cast<long long>(grid.width) * grid.height > GridGraph::kMaxNodes)
        Fail(file, "map size " + std::to_string(grid.width) + " x " + std::to_string(grid.height) +
                       " is out of range");
    const json& rows = doc.value("blocked", json());
    if (!rows.is_array() || rows.size() != static_cast<size_t>(grid.height))
        Fail(file, "'blocked' must hold " + std::to_string(grid.height) + " rows");
    for (size_t y = 0; y < rows.size(); ++y) {
        if (!rows[y].is_string()) Fail(file, "blocked row " + std::to_string(y) + " is no text");
        std::string row = rows[y].get<std::string>();
        if (row.size() != static_cast<size_t>(grid.width) ||
            row.find_first_not_of("01") != std::string::npos)
            Fail(file, "blocked row " + std::to_string(y) + " must be " +
                           std::to_string(grid.width) + " characters of 0 and 1");
        grid.blocked.push_back(std::move(row));
    }
}

void ReadQueries(const json& doc, GridFile& grid, const std::string& file) {
    const json& queries = doc.value("queries", json::array());
    if (!queries.is_array()) Fail(file, "'queries' must be a list");
    const json expected = doc.value("expected", json::object());
    const json never = expected.value("never", json());
    const json eight = expected.value("onlyWhenNoObstacles", json());
    if (!never.is_null() && (!never.is_array() || never.size() != queries.size()))
        Fail(file, "'expected/never' must hold one count per query");
    if (!eight.is_null() && (!eight.is_array() || eight.size() != queries.size()))
        Fail(file, "'expected/onlyWhenNoObstacles' must hold one pair per query");
    for (size_t i = 0; i < queries.size(); ++i) {
        const std::string where = "query " + std::to_string(i);
        if (!queries[i].is_array() || queries[i].size() != 4)
            Fail(file, where + " must be [sx, sy, tx, ty]");
        GridFile::Query q;
        q.start = {IntAt(queries[i], 0, file, where), IntAt(queries[i], 1, file, where)};
        q.goal = {IntAt(queries[i], 2, file, where), IntAt(queries[i], 3, file, where)};
        for (GridPoint p : {q.start, q.goal})
            if (p.x < 0 || p.y < 0 || p.x >= grid.width || p.y >= grid.height)
                Fail(file, where + " lies off the map");
        if (!never.is_null()) q.fourWayMoves = IntAt(never, i, file, "expected/never " + where);
        if (!eight.is_null()) {
            q.straightMoves = IntAt(eight[i], 0, file, "expected pair of " + where);
            q.diagonalMoves = IntAt(eight[i], 1, file, "expected pair of " + where);
        }
        grid.queries.push_back(q);
    }
}

}  // namespace

GridFile GridFile::Parse(const std::string& text, const std::string& fileName) {
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) Fail(fileName, "not a JSON object");
    if (!doc.contains("format") || doc["format"] != "peers-grid-v1")
        Fail(fileName, "'format' must be \"peers-grid-v1\"");
    GridFile grid;
    try {
        ReadMap(doc, grid, fileName);
        ReadQueries(doc, grid, fileName);
    } catch (const nlohmann::json::exception& e) {
        Fail(fileName, std::string("unexpected structure (") + e.what() + ")");
    }
    return grid;
}

GridFile GridFile::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file.string(), "cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

void GridFile::Apply(GridGraph& graph) const {
    graph.SetDimensions(width, height, 1.f);
    graph.SetWalkableWhere({0, 0, width - 1, height - 1},
                           [this](GridPoint p) { return blocked[p.y][p.x] == '0'; });
}

}  // namespace platform::pathfinding
