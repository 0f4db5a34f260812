/*
 * Builds a menu as a vector of rows and answers queries about it by index. The adders fill in an
 * Item and hand it to AppendItem(), while the getters read through the bounds-checked ItemAt().
 * Checked state comes from the delegate at the time of the call; enabled and visible state combine
 * the row's own flag with the delegate's answer. A pick goes through ActivatedAt(), which filters
 * out rows that cannot run and passes the rest to the delegate.
 */
#include "ui/base/models/simple_menu_model.h"

#include <utility>

#include "base/check.h"

namespace ui {

SimpleMenuModel::SimpleMenuModel(Delegate* delegate) : delegate_(delegate) {}

SimpleMenuModel::~SimpleMenuModel() = default;

void SimpleMenuModel::AddItem(int command_id, const std::u16string& label) {
  AppendItem({.command_id = command_id, .type = TYPE_COMMAND, .label = label});
}

void SimpleMenuModel::AddItemWithIcon(int command_id,
                                      const std::u16string& label,
                                      const ImageModel& icon) {
  AppendItem({.command_id = command_id,
              .type = TYPE_COMMAND,
              .label = label,
              .icon = icon});
}

void SimpleMenuModel::AddCheckItem(int command_id,
                                   const std::u16string& label) {
  AppendItem({.command_id = command_id, .type = TYPE_CHECK, .label = label});
}

void SimpleMenuModel::AddRadioItem(int command_id,
                                   const std::u16string& label,
                                   int group_id) {
  AppendItem({.command_id = command_id,
              .type = TYPE_RADIO,
              .label = label,
              .group_id = group_id});
}

void SimpleMenuModel::AddSeparator(MenuSeparatorType separator_type) {
  // No command id is given, so the row keeps the Item default of -1; titles do the same.
  AppendItem({.type = TYPE_SEPARATOR, .separator_type = separator_type});
}

void SimpleMenuModel::AddTitle(const std::u16string& label) {
  AppendItem({.type = TYPE_TITLE, .label = label});
}

void SimpleMenuModel::AddSubMenu(int command_id,
                                 const std::u16string& label,
                                 MenuModel* model) {
  // Just the pointer to `model` is kept, so the submenu has to outlive its use through this row.
  AppendItem({.command_id = command_id,
              .type = TYPE_SUBMENU,
              .label = label,
              .submenu = model});
}

void SimpleMenuModel::InsertItemAt(size_t index,
                                   int command_id,
                                   const std::u16string& label) {
  // An index equal to the size is allowed and appends; RemoveItemAt() is stricter because it needs
  // an existing row.
  CHECK_LE(index, items_.size());
  // The type is left at its default, TYPE_COMMAND. Rows from `index` onwards move up by one, so
  // indexes held by callers go stale.
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index),
                Item{.command_id = command_id, .label = label});
}

void SimpleMenuModel::InsertSeparatorAt(size_t index,
                                        MenuSeparatorType separator_type) {
  CHECK_LE(index, items_.size());
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index),
                Item{.type = TYPE_SEPARATOR, .separator_type = separator_type});
}

void SimpleMenuModel::RemoveItemAt(size_t index) {
  CHECK_LT(index, items_.size());
  // Later rows move down by one: after removing row 1 of 4, the old row 2 is found at index 1.
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void SimpleMenuModel::Clear() {
  items_.clear();
}

void SimpleMenuModel::SetLabel(size_t index, const std::u16string& label) {
  CHECK_LT(index, items_.size());
  items_[index].label = label;
}

void SimpleMenuModel::SetEnabledAt(size_t index, bool enabled) {
  CHECK_LT(index, items_.size());
  // This flag can only narrow the result: setting it to true does not override a delegate that
  // reports the command as disabled.
  items_[index].enabled = enabled;
}

void SimpleMenuModel::SetVisibleAt(size_t index, bool visible) {
  CHECK_LT(index, items_.size());
  items_[index].visible = visible;
}

std::optional<size_t> SimpleMenuModel::GetIndexOfCommandId(
    int command_id) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    // Separators and titles are skipped because they carry the default id -1, which would
    // otherwise match a search for -1. With duplicate ids the lowest index wins, and submenu rows
    // are found too.
    if (items_[i].type != TYPE_SEPARATOR && items_[i].type != TYPE_TITLE &&
        items_[i].command_id == command_id) {
      return i;
    }
  }
  return std::nullopt;
}

size_t SimpleMenuModel::GetItemCount() const {
  return items_.size();
}

MenuModel::ItemType SimpleMenuModel::GetTypeAt(size_t index) const {
  return ItemAt(index).type;
}

MenuSeparatorType SimpleMenuModel::GetSeparatorTypeAt(size_t index) const {
  return ItemAt(index).separator_type;
}

int SimpleMenuModel::GetCommandIdAt(size_t index) const {
  return ItemAt(index).command_id;
}

std::u16string SimpleMenuModel::GetLabelAt(size_t index) const {
  return ItemAt(index).label;
}

ImageModel SimpleMenuModel::GetIconAt(size_t index) const {
  return ItemAt(index).icon;
}

int SimpleMenuModel::GetGroupIdAt(size_t index) const {
  return ItemAt(index).group_id;
}

bool SimpleMenuModel::IsItemCheckedAt(size_t index) const {
  const Item& item = ItemAt(index);
  // Only check and radio rows can be checked, so the delegate is not asked about other types.
  if (!delegate_ || (item.type != TYPE_CHECK && item.type != TYPE_RADIO)) {
    return false;
  }
  return delegate_->IsCommandIdChecked(item.command_id);
}

bool SimpleMenuModel::IsEnabledAt(size_t index) const {
  const Item& item = ItemAt(index);
  // The row's own flag is tested first, so a row switched off here stays off whatever the delegate
  // says.
  if (!item.enabled) {
    return false;
  }
  if (item.type == TYPE_SEPARATOR || item.type == TYPE_TITLE) {
    return false;
  }
  // Without a delegate a row counts as enabled, although ActivatedAt() then has nobody to run it.
  return !delegate_ || delegate_->IsCommandIdEnabled(item.command_id);
}

bool SimpleMenuModel::IsVisibleAt(size_t index) const {
  const Item& item = ItemAt(index);
  if (!item.visible) {
    return false;
  }
  // Separators and titles have no command to ask about, so their own flag alone decides.
  if (item.type == TYPE_SEPARATOR || item.type == TYPE_TITLE) {
    return true;
  }
  return !delegate_ || delegate_->IsCommandIdVisible(item.command_id);
}

MenuModel* SimpleMenuModel::GetSubmenuModelAt(size_t index) const {
  return ItemAt(index).submenu;
}

void SimpleMenuModel::ActivatedAt(size_t index) {
  // Zero means no event flags; the shared checks live in the two-argument form.
  ActivatedAt(index, 0);
}

void SimpleMenuModel::ActivatedAt(size_t index, int event_flags) {
  const Item& item = ItemAt(index);
  // Separators, titles and disabled items do nothing when picked, as in a
  // real menu.
  if (!delegate_ || !IsEnabledAt(index) || item.type == TYPE_SUBMENU) {
    return;
  }
  // The id is passed by value and `item` is not read after the call, so the reference does not
  // have to survive changes the delegate makes to the rows.
  delegate_->ExecuteCommand(item.command_id, event_flags);
}

void SimpleMenuModel::MenuWillShow() {
  if (delegate_) {
    delegate_->MenuWillShow(this);
  }
}

void SimpleMenuModel::MenuWillClose() {
  if (delegate_) {
    delegate_->MenuClosed(this);
  }
}

void SimpleMenuModel::AppendItem(Item item) {
  items_.push_back(std::move(item));
}

const SimpleMenuModel::Item& SimpleMenuModel::ItemAt(size_t index) const {
  CHECK_LT(index, items_.size());
  return items_[index];
}

}  // namespace ui
