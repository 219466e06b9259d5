/*
 * Implements the in-memory tree by parsing each path into a folded root key and a list of
 * components, stepping over code page 932 double-byte characters so that a trail byte is never
 * taken for a backslash or folded as a letter. Roots sit in a map keyed by their folded form, and
 * each entry owns its children. Add builds entries, FailSearchFor marks one, and both queries go
 * through Resolve, which walks the components with Child and matches long names or 8.3 aliases
 * without regard to ASCII case.
 */
#include "tests/conversion/FakeWindowsTree.h"

namespace kobanto::test {
namespace {

// True for bytes in the two ranges that open a double-byte character in code page 932.
bool IsLead(char c) {
  auto b = static_cast<unsigned char>(c);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// A lead byte counts as two bytes only when another byte follows it, so a lead byte at the very
// end counts as one and no loop reads past the string.
std::size_t Step(std::string_view s, std::size_t i) {
  return IsLead(s[i]) && i + 1 < s.size() ? 2 : 1;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Single-byte letters folded to upper case, double-byte characters kept byte for byte.
std::string Fold(std::string_view s) {
  std::string out(s);
  // Steps a whole character at a time, so a trail byte that falls in 'a'..'z' is never changed.
  for (std::size_t i = 0; i < out.size(); i += Step(out, i)) {
    if (Step(out, i) == 1) out[i] = Upper(out[i]);
  }
  return out;
}

// Splits at single-byte backslashes.
std::vector<std::string> SplitComponents(std::string_view s) {
  // Starting with one empty part keeps empty parts: "a\b\" gives {"a", "b", ""}, which Parse needs
  // to reject a trailing backslash.
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < s.size(); i += Step(s, i)) {
    if (Step(s, i) == 1 && s[i] == '\\') {
      parts.emplace_back();
    } else {
      parts.back().append(s.substr(i, Step(s, i)));
    }
  }
  return parts;
}

struct Parsed {
  std::string root;
  std::vector<std::string> components;
};

std::optional<Parsed> Parse(const std::string& path) {
  Parsed parsed;
  std::string_view rest = path;
  bool relative = false;
  // A drive letter such as "c:" keys as "C:"; "C:a.jpg", with no backslash after the colon, is
  // drive-relative.
  if (path.size() >= 2 && !IsLead(path[0]) && path[1] == ':') {
    parsed.root = Fold(path.substr(0, 2));
    rest.remove_prefix(2);
    relative = !rest.starts_with('\\');
  } else if (path.starts_with("\\\\")) {
    std::vector<std::string> parts = SplitComponents(rest.substr(2));
    if (parts.size() < 3) return std::nullopt;  // a bare share is no entry
    parsed.root = "\\\\" + Fold(parts[0]) + "\\" + Fold(parts[1]);
    rest.remove_prefix(2 + parts[0].size() + 1 + parts[1].size());
  } else {
    // Without a drive or server the path is on C:, and it is relative unless it starts with a
    // backslash.
    parsed.root = "C:";
    relative = !rest.starts_with('\\');
  }
  // Relative paths start in Work, so a bare "C:" ends with the single component "Work" and names
  // that folder.
  if (relative) parsed.components.push_back("Work");
  if (rest.starts_with('\\')) {
    rest.remove_prefix(1);
    if (rest.empty()) return std::nullopt;  // a bare root is no entry
  }
  if (!rest.empty()) {
    std::vector<std::string> parts = SplitComponents(rest);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // Empty components in the middle are ignored; an empty last one fails the search.
      if (!parts[i].empty() || i + 1 == parts.size()) parsed.components.push_back(parts[i]);
    }
  }
  // Rejects a path that ends in a backslash, whose last component is empty.
  if (parsed.components.empty() || parsed.components.back().empty()) return std::nullopt;
  return parsed;
}

}  // namespace

// Creates the C: root with its Work folder, which every relative path walks into.
FakeWindowsTree::FakeWindowsTree() { Add("C:", {"Work"}, true); }

FakeWindowsTree::Entry* FakeWindowsTree::RootEntry(std::string_view root) {
  // A new root gets a default Entry, which is a folder.
  auto& entry = roots_[Fold(root)];
  if (!entry) entry = std::make_unique<Entry>();
  return entry.get();
}

// Reuses any entry that already matches by long name or alias, so adding it again with another
// alias or folder flag keeps the first one.
void FakeWindowsTree::Add(std::string_view root, const std::vector<std::string>& components,
                          bool asFolder) {
  Entry* folder = RootEntry(root);
  for (std::size_t i = 0; i < components.size(); ++i) {
    std::string_view component = components[i];
    std::size_t bar = component.find('|');
    std::string longName(component.substr(0, bar));
    Entry* existing = Child(*folder, longName);
    if (!existing) {
      auto entry = std::make_unique<Entry>();
      entry->longName = longName;
      if (bar != std::string_view::npos) entry->shortName = component.substr(bar + 1);
      entry->folder = asFolder || i + 1 < components.size();
      existing = entry.get();
      folder->children.push_back(std::move(entry));
    }
    folder = existing;
  }
}

// Walks by long names and expects each one to exist; only the last entry is marked.
void FakeWindowsTree::FailSearchFor(std::string_view root,
                                    const std::vector<std::string>& longNames) {
  Entry* entry = RootEntry(root);
  for (const std::string& name : longNames) entry = Child(*entry, name);
  entry->searchFails = true;
}

// Scans children in insertion order, and the first whose long name or alias folds to the same
// bytes wins.
FakeWindowsTree::Entry* FakeWindowsTree::Child(const Entry& folder, std::string_view name) {
  std::string folded = Fold(name);
  for (const auto& child : folder.children) {
    if (Fold(child->longName) == folded) return child.get();
    if (!child->shortName.empty() && Fold(child->shortName) == folded) return child.get();
  }
  return nullptr;
}

const FakeWindowsTree::Entry* FakeWindowsTree::Resolve(const std::string& path) const {
  std::optional<Parsed> parsed = Parse(path);
  if (!parsed) return nullptr;
  auto root = roots_.find(parsed->root);
  if (root == roots_.end()) return nullptr;
  const Entry* entry = root->second.get();
  for (const std::string& name : parsed->components) {
    // Each step needs the current entry to be a folder, so a path that goes on past a file finds
    // nothing.
    if (!entry->folder || !(entry = Child(*entry, name))) return nullptr;
  }
  return entry;
}

bool FakeWindowsTree::NamesExistingFile(const std::string& path) const {
  const Entry* entry = Resolve(path);
  return entry && !entry->folder;
}

std::optional<std::string> FakeWindowsTree::Find(const std::string& path) const {
  const Entry* entry = Resolve(path);
  // searchFails blocks only Find, so NamesExistingFile still sees the entry; an entry reached by
  // its alias reports its long name.
  if (!entry || entry->searchFails) return std::nullopt;
  return entry->longName;
}

}  // namespace kobanto::test
