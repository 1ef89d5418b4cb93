#include "Classes/Screens/CNPCDialog.h"

#include "engine/log/Log.h"

CNPCDialog* CNPCDialog::sme = nullptr;

void CNPCDialog::destroy() {
  clear();
}

void CNPCDialog::clear() {
  m_nDialogId = 0;
}

void CNPCDialog::setScroolData(int mode, vq::Vector3 target) {
  m_nScrollMode = mode;
  m_vScrollTarget = target;
}

bool CNPCDialog::LoadDialog(int id, EMContextType source) {
  clear();
  m_nDialogId = id;
  m_emSource = source;
  // No dialog player yet: a dialog that loaded would hold the game in the dialog mode for good.
  LOGI("dialog %d not played: no dialog player", id);
  return false;
}
