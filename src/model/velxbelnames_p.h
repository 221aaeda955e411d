#ifndef VELXBELNAMES_P_H
#define VELXBELNAMES_P_H

// The element and attribute names of XBEL that the library reads and
// writes, for every place that builds, finds or scans them.
namespace VelXbel {

constexpr char Xbel[] = "xbel";
constexpr char Folder[] = "folder";
constexpr char Bookmark[] = "bookmark";
constexpr char Separator[] = "separator";
constexpr char Alias[] = "alias";
constexpr char Title[] = "title";
constexpr char Desc[] = "desc";
constexpr char Info[] = "info";
constexpr char Metadata[] = "metadata";

// Attributes.
constexpr char Href[] = "href";
constexpr char Id[] = "id";
constexpr char Ref[] = "ref";
constexpr char Version[] = "version";

} // namespace VelXbel

#endif
