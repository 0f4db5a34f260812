// Stand-in for blink's Node and ContainerNode: the DOM tree, its documents and
// each node's layout object. Garbage collection is plain ownership here: a
// container owns its children and each node owns its layout object; a node
// never outlives its document. Renderer main thread only.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_DOM_NODE_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_DOM_NODE_H_

#include <memory>
#include <utility>
#include <vector>

#include "base/memory/raw_ptr.h"

namespace blink {

class ContainerNode;
class Document;
class LayoutBox;
class LayoutObject;

class Node {
 public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  virtual ~Node();

  Document& GetDocument() const { return *document_; }
  ContainerNode* parentNode() const { return parent_; }
  // In the tree of a document.
  bool isConnected() const;
  virtual bool IsDocumentNode() const { return false; }

  LayoutObject* GetLayoutObject() const { return layout_object_.get(); }
  // The layout object when it is a box, else null.
  LayoutBox* GetLayoutBox() const;
  // Stands for the style and layout pass that would build the object.
  void SetLayoutObject(std::unique_ptr<LayoutObject> layout_object);

 protected:
  // `document` is null only for a document itself.
  explicit Node(Document* document);

  // The node (as part of a moved subtree) now belongs to another document.
  virtual void DidMoveToNewDocument(Document& old_document) {}

 private:
  friend class ContainerNode;
  friend class Document;

  virtual void MoveToDocument(Document& document);

  raw_ptr<Document> document_;
  raw_ptr<ContainerNode> parent_ = nullptr;
  std::unique_ptr<LayoutObject> layout_object_;
};

class ContainerNode : public Node {
 public:
  ~ContainerNode() override;

  // Takes `child` from wherever it was not owned; moves its subtree to this
  // node's document when it belonged to another.
  template <typename T>
  T* AppendChild(std::unique_ptr<T> child) {
    T* raw = child.get();
    AppendChildInternal(std::unique_ptr<Node>(std::move(child)));
    return raw;
  }
  // Hands the child back to the caller; its subtree keeps its document.
  std::unique_ptr<Node> RemoveChild(Node* child);

  const std::vector<std::unique_ptr<Node>>& children() const {
    return children_;
  }

 protected:
  using Node::Node;

  // Destroys the children, last first, while this node is still whole.
  void RemoveAllChildren();

 private:
  void AppendChildInternal(std::unique_ptr<Node> child);
  void MoveToDocument(Document& document) override;

  std::vector<std::unique_ptr<Node>> children_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_DOM_NODE_H_
