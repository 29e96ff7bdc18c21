// The block tree: every placement of a block definition, flattened breadth-first with
// the transform from the definition's coordinates into the drawing's, and the
// per-definition results derived from the placements (Used, NewNumber, the count of
// used definitions and how many placements resolve to each definition).
//
// Definitions that place themselves. The inserts between definitions form a directed
// graph. It is searched depth-first from the drawing's own inserts (in list order,
// each definition's inserts in list order); an insert that leads back to a definition
// still open on the search path is a back edge. A node made by a back edge is a
// placement like any other, but it is not expanded: its definition's own inserts get
// no nodes below it. Since every chain of expanded nodes then follows the acyclic rest
// of the graph, no definition is ever expanded again below itself, and an acyclic
// drawing is not affected at all. The placement counts follow the same rule, so they
// equal the number of nodes per definition that the tree would hold without its bound.
// (A rule that looked at each node's own ancestors instead would make the counts a
// count of simple paths, which no drawing-sized budget can compute; the two rules
// differ only where a cycle is entered from more than one place.)
//
// Size. Twenty definitions that each place the next ten times describe 10^20
// placements in a few kilobytes. The tree therefore stops growing at kMaxBlockTreeNodes
// nodes, about 30 MB of nodes; Used, NewNumber and the placement counts are computed
// from the definition graph and stay exact whatever the bound cuts off.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "jww/blocklookup.h"
#include "jww/jwwunit.h"

namespace tessaly {
namespace {

constexpr size_t kMaxBlockTreeNodes = 250'000;
constexpr int64_t kSaturated = std::numeric_limits<int32_t>::max();

int64_t SaturatingAdd(int64_t a, int64_t b) { return std::min(a + b, kSaturated); }

// One insert of a definition, resolved: the definition it places (-1 for none).
struct ResolvedInsert {
  int32_t Def = -1;
  // The insert's own matrix, each entry rounded to a double.
  double L11 = 0, L12 = 0, L21 = 0, L22 = 0;
};

ResolvedInsert ResolveInsert(const TJwwData& doc, const TEntJwwBlockInsert& b) {
  ResolvedInsert r;
  r.Def = FindBlockDef(doc, b.BlockNumber);
  r.L11 = std::cos(b.Angle) * b.ScaleX;
  r.L12 = std::sin(b.Angle) * (-b.ScaleY);
  r.L21 = std::sin(b.Angle) * b.ScaleX;
  r.L22 = std::cos(b.Angle) * b.ScaleY;
  return r;
}

// The inserts between definitions, read from the definitions themselves: nothing is
// held per definition but the search's state, so that a drawing of millions of
// definitions costs no more here than a few bytes for each.
struct BlockGraph {
  explicit BlockGraph(const TJwwData& d) : doc(d) {}

  const TJwwData& doc;
  std::vector<int32_t> TopLevel;   // resolved drawing inserts
  std::vector<int32_t> Postorder;  // reached definitions, finish order
  // Inserts (definition, position in its list) that lead back to a definition still
  // open on the search path: their nodes are not expanded. Sorted.
  std::vector<std::pair<int32_t, size_t>> BackEdges;

  // A definition's inserts, by their block numbers (decoded or not).
  const TEntJwwEntityLists& ListsOf(int32_t def) const {
    return doc.BlockDefs[static_cast<size_t>(def)].Lists();
  }
  size_t InsertCount(int32_t def) const { return ListsOf(def).Count(kKindBlockInsert); }
  uint32_t InsertNumber(int32_t def, size_t j) const { return ListsOf(def).InsertBlockNumber(j); }
  bool Expands(int32_t def, size_t j) const {
    return !std::binary_search(BackEdges.begin(), BackEdges.end(), std::make_pair(def, j));
  }
};

BlockGraph ResolveInserts(const TJwwData& doc) {
  BlockGraph graph(doc);
  const size_t inserts = doc.Count(kKindBlockInsert);
  graph.TopLevel.reserve(inserts);
  for (size_t i = 0; i < inserts; ++i) {
    graph.TopLevel.push_back(FindBlockDef(doc, doc.InsertBlockNumber(i)));
  }
  return graph;
}

// Depth-first search from the drawing's inserts without recursion (chains of
// thousands of definitions are possible): marks back edges and records the finish
// order of every reached definition.
void SearchGraph(BlockGraph& graph) {
  enum State : uint8_t { kUnseen, kOpen, kDone };
  std::vector<uint8_t> state(graph.doc.BlockDefs.size(), kUnseen);
  struct Frame {
    int32_t Def;
    size_t Next;
  };
  std::vector<Frame> stack;
  for (int32_t root : graph.TopLevel) {
    if (root < 0 || state[static_cast<size_t>(root)] != kUnseen) continue;
    state[static_cast<size_t>(root)] = kOpen;
    stack.push_back({root, 0});
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.Next == graph.InsertCount(top.Def)) {
        state[static_cast<size_t>(top.Def)] = kDone;
        graph.Postorder.push_back(top.Def);
        stack.pop_back();
        continue;
      }
      const size_t j = top.Next++;
      const int32_t to = FindBlockDef(graph.doc, graph.InsertNumber(top.Def, j));
      if (to < 0) continue;
      uint8_t& target = state[static_cast<size_t>(to)];
      if (target == kOpen) {
        graph.BackEdges.emplace_back(top.Def, j);
      } else if (target == kUnseen) {
        target = kOpen;
        stack.push_back({to, 0});  // invalidates `top`, which is not used again
      }
    }
  }
  std::sort(graph.BackEdges.begin(), graph.BackEdges.end());
}

// Placements per definition. Expanded placements flow along the acyclic edges in
// topological order (reverse finish order); a back edge adds placements that flow no
// further. Both counts saturate at INT32_MAX, so 32 bits hold them.
std::vector<int32_t> CountPlacements(const BlockGraph& graph, size_t def_count,
                                     std::vector<int32_t>& expanded) {
  auto add = [](int32_t& to, int64_t n) { to = static_cast<int32_t>(SaturatingAdd(to, n)); };
  expanded.assign(def_count, 0);
  std::vector<int32_t> placed(def_count, 0);
  for (int32_t d : graph.TopLevel) {
    if (d < 0) continue;
    add(expanded[static_cast<size_t>(d)], 1);
    add(placed[static_cast<size_t>(d)], 1);
  }
  for (auto it = graph.Postorder.rbegin(); it != graph.Postorder.rend(); ++it) {
    const int64_t from = expanded[static_cast<size_t>(*it)];
    const size_t inserts = graph.InsertCount(*it);
    for (size_t j = 0; j < inserts; ++j) {
      const int32_t to = FindBlockDef(graph.doc, graph.InsertNumber(*it, j));
      if (to < 0) continue;
      add(placed[static_cast<size_t>(to)], from);
      if (graph.Expands(*it, j)) add(expanded[static_cast<size_t>(to)], from);
    }
  }
  return placed;
}

// The number of nodes of the unbounded tree (saturated), to size the tree once.
int64_t CountNodes(const BlockGraph& graph, const std::vector<int32_t>& expanded) {
  int64_t nodes = static_cast<int64_t>(graph.TopLevel.size());
  for (int32_t d : graph.Postorder) {
    int64_t children = static_cast<int64_t>(graph.InsertCount(d));
    int64_t times = expanded[static_cast<size_t>(d)];
    if (children > 0 && times > kSaturated / children) return kSaturated;
    nodes = SaturatingAdd(nodes, times * children);
  }
  return nodes;
}

void NumberUsedDefinitions(TJwwData& doc, const BlockGraph& graph) {
  for (int32_t d : graph.Postorder) doc.BlockDefs[static_cast<size_t>(d)].Used = 1;
  int32_t n = 0;
  for (TEntJwwBlockDef& def : doc.BlockDefs) {
    if (def.Used) def.NewNumber = n++;
  }
  doc.UsedBlockDefCount = n;
}

void Resolve(TEntJwwBlockTree& node, int32_t def_index, const TJwwData& doc) {
  node.DefIndex = def_index;
  if (def_index >= 0) node.Name = doc.BlockDefs[static_cast<size_t>(def_index)].Name;
}

void SetTopLevelNode(TEntJwwBlockTree& node, const TEntJwwBlockInsert& b) {
  node.Attr = b.Attr;
  node.Level = 0;
  node.Parent = -1;
  node.BlockNumber = b.BlockNumber;
  node.OriginX = b.X;
  node.OriginY = b.Y;
  node.M11 = std::cos(b.Angle) * b.ScaleX;
  node.M12 = std::sin(b.Angle) * (-b.ScaleY);
  node.M21 = std::sin(b.Angle) * b.ScaleX;
  node.M22 = std::cos(b.Angle) * b.ScaleY;
}

// The child's matrix is the parent's times the insert's own; its origin is the
// parent's transform applied to the insertion point, summed in this order.
void SetChildNode(TEntJwwBlockTree& node, const TEntJwwBlockTree& p, int32_t parent_index,
                  const TEntJwwBlockDef& def, const TEntJwwBlockInsert& b,
                  const ResolvedInsert& l) {
  node.Attr = def.Attr;
  node.Level = p.Level + 1;
  node.Parent = parent_index;
  node.BlockNumber = b.BlockNumber;
  node.OriginX = (p.M11 * b.X + p.OriginX) + p.M12 * b.Y;
  node.OriginY = (p.M21 * b.X + p.OriginY) + p.M22 * b.Y;
  node.M11 = p.M11 * l.L11 + p.M12 * l.L21;
  node.M12 = p.M11 * l.L12 + p.M12 * l.L22;
  node.M21 = p.M21 * l.L11 + p.M22 * l.L21;
  node.M22 = p.M21 * l.L12 + p.M22 * l.L22;
}

std::vector<TEntJwwBlockTree> GrowTree(const TJwwData& doc, const BlockGraph& graph,
                                       int64_t node_count) {
  std::vector<TEntJwwBlockTree> tree;
  const size_t limit = static_cast<size_t>(std::min<int64_t>(node_count, kMaxBlockTreeNodes));
  tree.reserve(limit);
  std::vector<uint8_t> expand;  // per node: whether its definition's inserts get nodes
  expand.reserve(limit);
  for (size_t i = 0; i < doc.BlockInserts().size() && tree.size() < kMaxBlockTreeNodes; ++i) {
    TEntJwwBlockTree& node = tree.emplace_back();
    SetTopLevelNode(node, doc.BlockInserts()[i]);
    Resolve(node, graph.TopLevel[i], doc);
    expand.push_back(1);
  }
  for (size_t k = 0; k < tree.size() && tree.size() < kMaxBlockTreeNodes; ++k) {
    if (!expand[k] || tree[k].DefIndex < 0) continue;
    const size_t d = static_cast<size_t>(tree[k].DefIndex);
    const TEntJwwBlockDef& def = doc.BlockDefs[d];
    const auto& inserts = def.Lists().BlockInserts();
    const TEntJwwBlockTree parent = tree[k];  // the list may move while it grows
    for (size_t j = 0; j < inserts.size() && tree.size() < kMaxBlockTreeNodes; ++j) {
      const ResolvedInsert edge = ResolveInsert(doc, inserts[j]);
      TEntJwwBlockTree& node = tree.emplace_back();
      SetChildNode(node, parent, static_cast<int32_t>(k), def, inserts[j], edge);
      Resolve(node, edge.Def, doc);
      expand.push_back(graph.Expands(static_cast<int32_t>(d), j) ? 1 : 0);
    }
  }
  return tree;
}

}  // namespace

void BuildBlockTree(TJwwData& doc) {
  doc.BlockTree_.Reset();
  doc.UsedBlockDefCount = 0;
  for (TEntJwwBlockDef& def : doc.BlockDefs) {
    def.Used = 0;
    def.NewNumber = -1;
  }
  IndexBlockDefs(doc);
  BlockGraph graph = ResolveInserts(doc);
  SearchGraph(graph);
  std::vector<int32_t> expanded;
  doc.BlockDefPlacements = CountPlacements(graph, doc.BlockDefs.size(), expanded);
  NumberUsedDefinitions(doc, graph);
}

std::vector<TEntJwwBlockTree> GrowBlockTree(const TJwwData& doc) {
  // The graph again: it costs a few bytes per definition and insert, where the tree
  // costs over a hundred per node.
  BlockGraph graph = ResolveInserts(doc);
  SearchGraph(graph);
  std::vector<int32_t> expanded;
  CountPlacements(graph, doc.BlockDefs.size(), expanded);
  return GrowTree(doc, graph, CountNodes(graph, expanded));
}

}  // namespace tessaly
