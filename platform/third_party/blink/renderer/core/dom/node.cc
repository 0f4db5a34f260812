/*
 * Builds and takes apart the DOM tree. A container owns its children while parent_ only points
 * back, so appending and removing update both sides together. A subtree appended from another
 * document is walked parent first, and each node switches document before its DidMoveToNewDocument
 * hook runs.
 */
#include "third_party/blink/renderer/core/dom/node.h"

#include <algorithm>

#include "base/check.h"
#include "third_party/blink/renderer/core/dom/document.h"
#include "third_party/blink/renderer/core/layout/layout_box.h"

namespace blink {

Node::Node(Document* document) : document_(document) {}

Node::~Node() = default;

bool Node::isConnected() const {
  const Node* root = this;
  while (root->parent_) {
    root = root->parent_;
  }
  return root->IsDocumentNode();
}

LayoutBox* Node::GetLayoutBox() const {
  return layout_object_ && layout_object_->IsBox()
             ? static_cast<LayoutBox*>(layout_object_.get())
             : nullptr;
}

void Node::SetLayoutObject(std::unique_ptr<LayoutObject> layout_object) {
  // A layout object must have been built for this very node; null is allowed and drops the current
  // one.
  DCHECK(!layout_object || layout_object->GetNode() == this);
  layout_object_ = std::move(layout_object);
}

void Node::MoveToDocument(Document& document) {
  // Saved first because document_ is overwritten before the hook, which needs the old document.
  Document& old_document = *document_;
  document_ = &document;
  DidMoveToNewDocument(old_document);
}

void ContainerNode::MoveToDocument(Document& document) {
  Node::MoveToDocument(document);
  for (const auto& child : children_) {
    child->MoveToDocument(document);
  }
}

ContainerNode::~ContainerNode() {
  // For a Document this finds the list already empty, since its own destructor has removed the
  // children.
  RemoveAllChildren();
}

void ContainerNode::RemoveAllChildren() {
  while (!children_.empty()) {
    children_.pop_back();
  }
}

std::unique_ptr<Node> ContainerNode::RemoveChild(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) {
    return nullptr;
  }
  std::unique_ptr<Node> removed = std::move(*it);
  children_.erase(it);
  // Clearing the parent lets the caller append the node again, as AppendChildInternal refuses one
  // that still has a parent.
  removed->parent_ = nullptr;
  return removed;
}

void ContainerNode::AppendChildInternal(std::unique_ptr<Node> child) {
  CHECK(child && !child->parent_ && !child->IsDocumentNode());
  child->parent_ = this;
  Node* raw = child.get();
  children_.push_back(std::move(child));
  // Both tree links are already set here, so the hooks run by the move see the node in its new
  // place.
  if (&raw->GetDocument() != &GetDocument()) {
    raw->MoveToDocument(GetDocument());
  }
}

}  // namespace blink
