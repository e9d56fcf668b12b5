// A talks database of the tests' own, so that the catalogue's tests follow
// rows they wrote and a talk added to the shipped catalogue breaks none of
// them. Its media names are those of the shipped playlist folder, whose files
// (a video with its lesson, lessons without their media, an audio file in
// place of a video) are what the filters tell apart.
#pragma once

#include <string>

namespace testsupport {

// Writes the talks database at `path`, replacing a file there. Its talks
// (id, category, seconds, title; an apostrophe stored as "*"):
//   131  99    57  Learning a language at any age      video and lesson shipped
//   137   1   131  How small robots learn to walk      lesson shipped
//   126   5   121  Small shops, big ideas              lesson shipped
//   108   4   198  Why we don't sleep enough           lesson shipped
//   113   6   502  What our grandparents' kitchens...  stored ".mp4", ".mp3" shipped
//   119   3  1033  A chair that fits everyone's back   nothing shipped
//   145   4  1195  What a drop of seawater knows       nothing shipped
//   160   6  1320  Clean water for every village       nothing shipped
// The featured talks are 137, 108, 145 and 160. Fails the test (false) when
// the database cannot be written.
bool WriteTestTalksDatabase(const std::string& path);

} // namespace testsupport
