#include "Classes/Net/GNetTuiJianMgr.h"

GNetTuiJianMgr::GNetTuiJianMgr() = default;

GNetTuiJianMgr::~GNetTuiJianMgr() = default;

void GNetTuiJianMgr::init() {}
