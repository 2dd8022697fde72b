// The true-data file NAME.txt the build writes beside each sample chart: reference points,
// curve points, axis divisions, curve colour, and for a loop its area and the outline corners.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace test {

struct Pixel {
  int x = 0;
  int y = 0;
};

struct Known {
  Pixel pixel;
  double vx = 0;
  double vy = 0;
};

struct TrueData {
  std::map<std::string, Known> refs;
  std::vector<Known> points;
  std::map<std::string, std::string> axes;
  int curve_colour = -1;
  double area = 0;
  std::vector<Pixel> corners;
};

inline TrueData ReadTrueData(const std::filesystem::path& path) {
  TrueData data;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string keyword;
    fields >> keyword;
    Known known;
    if (keyword == "ref") {
      std::string name;
      fields >> name >> known.pixel.x >> known.pixel.y >> known.vx >> known.vy;
      data.refs[name] = known;
    } else if (keyword == "point") {
      fields >> known.pixel.x >> known.pixel.y >> known.vx >> known.vy;
      data.points.push_back(known);
    } else if (keyword == "axis") {
      std::string axis, division;
      fields >> axis >> division;
      data.axes[axis] = division;
    } else if (keyword == "curve-colour") {
      fields >> data.curve_colour;
    } else if (keyword == "area") {
      fields >> data.area;
    } else if (keyword == "corner") {
      Pixel corner;
      fields >> corner.x >> corner.y;
      data.corners.push_back(corner);
    }
  }
  return data;
}

}  // namespace test
