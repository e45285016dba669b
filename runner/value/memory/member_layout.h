#pragma once
// MemberLayout: the order in which a member map was given its ids, shared by every map given the
// same ids in the same order from empty.
//
// Instances of one object run the same Create, so their maps add the same members in the same
// order. A map keeps its slots in that order beside its hash table (PropertyMap::ordered) and
// names its layout; a member access site that found id at position k in a map of layout L knows,
// for any other map of layout L, that ordered[k] is id's slot without probing that map's table.
//
// Layouts form a tree: the root is the empty map, and a layout's children each add one id. A
// node may have any number of children: every species of one parent shares the parent's Create
// and adds its own members after it, so the parent's last layout has a child per species, and
// a map refused its next layout would probe for every member from then on. A child is found by
// its parent and id in one table for the whole tree. Nodes live for the whole process. A map that
// loses or replaces a member (or is emptied by its owner) drops to None, the layout no site ever
// keeps, and stays there; so does a map whose next step the tree would not take (the tree is
// full). None and the root are never kept by a site.

#include <cstdint>

struct MemberLayout {
  const MemberLayout* parent = nullptr;  // the layout this one adds id to; null for the root and None
  int32_t id = -1;    // the id this layout added to its parent's
  int32_t depth = 0;  // members a map of this layout holds

  static const MemberLayout* Root();
  static const MemberLayout* None();

  // The layout of a map of this layout after id is added; None when the tree takes no more.
  // Thread-safe (the lookup reads published nodes only; a new node is made under a lock).
  const MemberLayout* Next(int32_t id) const;
  // The child that adds id, if the tree has it; null otherwise. Never makes one.
  const MemberLayout* Child(int32_t id) const;
};
