// The deck writer of the pile tests gives the reader the model it describes.
#include <gtest/gtest.h>

#include "system/one_frequency.hpp"
#include "system/pile_decks.hpp"

namespace zk {
namespace {

TEST(PileDeck, ReadsBackAsWritten) {
  test::pile_deck deck;
  test::pile_desc p = test::pile_between(1, 5, {0.0, 0.0, -8.0}, {6.0, 0.0, 0.0});
  p.e = 50.0, p.mass = 1.0, p.area = 2.0, p.inertia = 3.0, p.radius = 0.25;
  p.tip_end = test::clamped_end();
  p.head_end = test::loaded_end({1.0, 0.0, cplx(0.0, 2.0), 0.0, 0.0});
  p.head_end.dofs[4] = {0, 0.5};  // duy/dz prescribed
  deck.piles.push_back(p);
  deck.known_loads = {{1.0, 0.0, 0.0}, {0.0, 2.0, 0.0}};
  test::read_model(test::pile_alone_input({0.5, 1.5}, 2.0, deck));
  EXPECT_EQ(cm.nfr, 2);
  EXPECT_EQ(cm.ao(2) * cm.frre, 3.0);
  EXPECT_EQ(cm.nnmax, 5);
  EXPECT_EQ(cm.fmodulok(1), 50.0);
  EXPECT_EQ(cm.ep(1), 0.25);
  EXPECT_EQ(cm.coornini(1, 3), -8.0);
  EXPECT_EQ(cm.coornfin(1, 1), 6.0);
  EXPECT_EQ(cm.ncclcni(1), empotrada);
  EXPECT_EQ(cm.ncclcnf(1), por_gdl);
  EXPECT_EQ(cm.vcclc(1, 11), cplx(0.0, 2.0));
  EXPECT_EQ(cm.kodepnf(1, 5), desplazamiento);
  EXPECT_EQ(cm.vcclc(1, 13), cplx(0.5, 0.0));
  EXPECT_EQ(cm.qd(2, 2), cplx(2.0, 0.0));
  EXPECT_EQ(cm.qd(5, 1), cplx(0.0, 0.0));
  // Clamped tip: no unknowns; 3 + 5 + 3 at the inner nodes, 4 at the head.
  EXPECT_EQ(cm.ngdl, 15);
}

}  // namespace
}  // namespace zk
