#pragma once
// The hazard tests' stage: the stage-object pack's plain stage (a 20 x 8 map with only the floor and
// the hero standing at column 2), with the hazards' templates, masks and routes made by the test
// itself: a template per hazard in the actor table, masks and routes drawn in memory and filed in
// their caches under the names the spawn lines give.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/Template.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Stage/GStage.h"
#include "Classes/World/CSpriteMask.h"
#include "Classes/World/CSpriteRoute.h"
#include "StageObjectsFixture.h"
#include "engine/render/Image.h"

namespace hazardtest {

using objecttest::CellCentre;
using objecttest::kCell;

const int kTemplateId = 9100;

class HazardStage : public objecttest::ObjectStage {
 protected:
  void SetUp() override { StartPlainStage(); }

  // An actor template of the name, filed once; the model is one of the pack's object models.
  static CTemplateOgre* Template(const char* name, int job, int range, int search = -1,
                                 const char* model = "objects/coin.2dm") {
    CTemplateOgre* tpl = CDataStatic::sOgreGather.findByName(name);
    if (!tpl) {
      const int id = kTemplateId + CDataStatic::sOgreGather.size();
      tpl = CDataStatic::sOgreGather.findOrAdd(id);
      tpl->m_iID = id;
    }
    tpl->m_szName = name;
    tpl->mName = name;
    tpl->mName_En = name;
    tpl->Type = TYPE_OGRE;
    tpl->Job = job;
    tpl->mModelName = model;
    tpl->mModelScale = 1.0f;
    tpl->mHP = 100;
    tpl->mLevel = 1;
    tpl->mLevelProName = 1;
    tpl->mLevelProFactor = 1.0f;
    tpl->mPAttackRange = range;
    tpl->mSearchDistance = search;
    return tpl;
  }

  // A w x h mask, opaque where inside(x, y) holds (x, y from the image centre, y up).
  template <class Inside>
  static void Mask(const char* name, int w, int h, Inside inside) {
    engine::Image* image = new engine::Image(w, h);
    for (int row = 0; row < h; ++row) {
      for (int col = 0; col < w; ++col) {
        const float x = col - w / 2.0f, y = (h - 1 - row) - h / 2.0f;
        image->pixels()[(static_cast<size_t>(row) * w + col) * 4 + 3] = inside(x, y) ? 255 : 0;
      }
    }
    SpriteMaskTpl* tpl = new SpriteMaskTpl();
    tpl->initWithImage(image);
    auto& tpls = SpriteMaskMgr::Instance()->m_mapTpls;
    auto it = tpls.find(name);
    if (it != tpls.end()) {
      it->second->destroy();
      delete it->second;
    }
    tpls[name] = tpl;
  }
  static void SolidMask(const char* name, int w, int h) {
    Mask(name, w, h, [](float, float) { return true; });
  }

  // A straight route of length pixels to the right: the marker, then the line on row 1.
  static void RightRoute(const char* name, int length) {
    engine::Image image(length + 2, 3);
    std::fill(image.pixels().begin(), image.pixels().end(), 255);
    auto put = [&image](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
      uint8_t* p = &image.pixels()[(static_cast<size_t>(y) * image.getWidth() + x) * 4];
      p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    };
    put(0, 1, 255, 0, 0);
    for (int x = 1; x <= length; ++x) put(x, 1, 0, 0, 0);
    auto& tpls = SpriteRouteMgr::Instance()->m_mapTpls;
    if (tpls.count(name)) return;
    SpriteRouteTpl* route = new SpriteRouteTpl();
    route->m_name = name;
    route->initWithImage(image);
    tpls[name] = route;
  }

  // A hazard line at the point, with route, mask and values, spawned as the engine centre does.
  template <class T>
  T* SpawnHazard(int job, const char* tpl, float x, float y, const char* mask, const char* route = "#",
                 const char* value1 = "") {
    CLineData* line = NewLine(TYPE_OGRE, job, tpl, x, y);
    line->Mask = mask;
    line->Route = route;
    line->Value0 = "#";
    line->Value1 = value1;
    T* sprite = dynamic_cast<T*>(Spawn(line));
    if (sprite && sprite->m_pProperty) sprite->m_pProperty->m_nCurHP = 100;
    return sprite;
  }

  static GStage* Stage() { return Stages()->m_pCurStage; }
  // The stage's step count past the crush threshold, or below it.
  static void LateInStage() { Stage()->m_llUpdateCount = 1000; }
  static void EarlyInStage() { Stage()->m_llUpdateCount = 10; }
  // The hero's move countdown spent, so that its next guarded move starts at once.
  void FreeHero() {
    hero->m_frameMove.stop();
    hero->m_vMoveStep = vq::Vector3();
  }
};

}  // namespace hazardtest
