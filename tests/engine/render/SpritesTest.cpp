// Sprites by name from content/sprites and the sprite toolkit's sprites over them.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/CollectionSprite.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using render_test::RenderTest;

TEST_F(RenderTest, SpritesAreFoundByCollectionAndNameWithTheirSettings) {
  const Sprite* red = Sprites::Find("red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->collection(), "");
  EXPECT_EQ(red->size(), (Vector2{1, 1}));
  EXPECT_EQ(red->pivot(), (Vector2{0.5f, 0.5f}));

  // A bare name finds the first collection that has it; names keep their dots.
  EXPECT_EQ(Sprites::Find("body_1.2"), Sprites::Find("Cars/body_1.2"));
  EXPECT_EQ(Sprites::Find("Cars/body_1.2")->rect(), (Rect{0, 0, 40, 20}));
  EXPECT_EQ(Sprites::Find("Ui/red"), nullptr);
  EXPECT_EQ(Sprites::Find("nothing"), nullptr);

  const Sprite* panel = Sprites::Find("Ui/panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->pixelsPerUnit(), 16);
  EXPECT_EQ(panel->pivot(), (Vector2{0, 0}));
  EXPECT_EQ(panel->border().left, 4);
  EXPECT_EQ(panel->size(), (Vector2{1, 1}));

  const SpriteCollection* cars = Sprites::FindCollection("Cars");
  ASSERT_NE(cars, nullptr);
  EXPECT_TRUE(cars->HasSprite("body_1.1"));
  EXPECT_FALSE(cars->HasSprite("body_1.3"));
  EXPECT_EQ(cars->GetSpriteIdByName("body_1.1"), 1);
  EXPECT_EQ(cars->GetSprite(1)->name(), "body_1.1");
  EXPECT_EQ(cars->GetSpriteIdByName("none"), -1);
  EXPECT_EQ(Sprites::collectionNames(), (std::vector<std::string>{"", "Cars", "Ui"}));
  EXPECT_EQ(Sprites::FindTexture("halves")->GetPixel32(15, 0), (Color32{0, 0, 255, 255}));
}

TEST_F(RenderTest, ABrokenCollectionFileIsReportedAndItsSpritesStillLoad) {
  auto root = dataDir() / "content";
  std::filesystem::create_directories(root / "sprites" / "Bad");
  std::filesystem::copy_file(testing_support::FixturesDir() / "content" / "sprites" / "red.png", root / "sprites" / "Bad" / "red.png");
  std::ofstream(root / "sprites" / "Bad" / "collection.json") << R"({ "pixelsPerUnit": 50, "sprites": { "blue": {} } })";
  testing_support::ContentSwap swap(root);
  const Sprite* red = Sprites::Find("Bad/red");
  ASSERT_NE(red, nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "collection.json: sprites.blue: no sprite \"blue\" in this collection"));
  EXPECT_EQ(red->pixelsPerUnit(), 100);  // the file is left out as a whole
}

// Every picture of a folder is found by its name, also where a name goes on past another with a
// character that sorts before the dot of ".png" (the files' order is then not the names'); a file
// that is only ".png" has no name and is no sprite.
TEST_F(RenderTest, EveryPictureIsFoundByItsNameWhateverItsFilesOrder) {
  auto root = dataDir() / "content";
  std::filesystem::create_directories(root / "sprites" / "Signs");
  const auto red = testing_support::FixturesDir() / "content" / "sprites" / "red.png";
  for (const char* name : {"arrow", "arrow-left", "arrow (2)", "arrow.big", ".png"})
    std::filesystem::copy_file(red, root / "sprites" / "Signs" / (std::string(name) + (name[0] == '.' ? "" : ".png")));
  testing_support::ContentSwap swap(root);
  for (const char* name : {"arrow", "arrow-left", "arrow (2)", "arrow.big"})
    EXPECT_NE(Sprites::Find(std::string("Signs/") + name), nullptr) << name;
  EXPECT_EQ(Sprites::FindCollection("Signs")->names(),
            (std::vector<std::string>{"arrow", "arrow (2)", "arrow-left", "arrow.big"}));
}

TEST_F(RenderTest, ASpritesSizeIsItsPictureOrThePlaceholdersWhenTheFileIsNoPicture) {
  auto root = dataDir() / "content";
  std::filesystem::create_directories(root / "sprites");
  std::filesystem::copy_file(testing_support::FixturesDir() / "content" / "sprites" / "Cars" / "body_1.2.png", root / "sprites" / "wide.png");
  std::ofstream(root / "sprites" / "text.png") << "not a picture at all, though long enough for a header";
  std::ofstream(root / "sprites" / "short.png") << "\x89PNG";
  testing_support::ContentSwap swap(root);
  const Sprite* wide = Sprites::Find("wide");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->rect(), (Rect{0, 0, 40, 20}));  // before its pixels were ever loaded
  EXPECT_EQ(wide->texture()->width(), 40);
  EXPECT_EQ(wide->texture()->height(), 20);
  for (const char* name : {"text", "short"}) {
    const Sprite* bad = Sprites::Find(name);
    ASSERT_NE(bad, nullptr) << name;
    EXPECT_EQ(bad->rect(), (Rect{0, 0, 16, 16})) << name;
    EXPECT_EQ(bad->texture(), Sprites::PlaceholderTexture()) << name;
  }
}

TEST_F(RenderTest, UnusedPicturesUnloadAndComeBackOnUse) {
  const Sprite* red = Sprites::Find("red");
  std::weak_ptr<Texture> held = red->texture();
  Sprites::UnloadUnused();
  EXPECT_TRUE(held.expired());
  EXPECT_EQ(red->texture()->width(), 100);
  auto keep = red->texture();
  Sprites::UnloadUnused();
  EXPECT_EQ(red->texture(), keep);  // someone still holds it
}

TEST_F(RenderTest, CollectionSpritesSwitchByNameInTheirCollection) {
  MakeCamera();
  SceneObject& o = world().CreateObject("Body");
  auto* body = o.AddComponent<CollectionSprite>();
  body->SetSprite("body_1.0");  // found in "Cars", which it then keeps
  EXPECT_EQ(body->collection(), Sprites::FindCollection("Cars"));
  EXPECT_EQ(body->spriteId(), 0);
  body->SetSprite("body_1.2");
  EXPECT_EQ(body->sprite(), Sprites::Find("Cars/body_1.2"));
  body->SetColor({0.5f, 0.5f, 0.5f, 0.5f});
  body->SetScale({2, 1, 1});
  Bounds b = body->bounds();
  EXPECT_NEAR(b.size().x, 0.8f, 1e-5);
  EXPECT_NEAR(b.size().y, 0.2f, 1e-5);

  // A name the collection lacks is still set, and shows as a placeholder.
  body->SetSprite("body_1.7");
  EXPECT_EQ(body->spriteName(), "body_1.7");
  EXPECT_EQ(body->sprite(), nullptr);
  EXPECT_EQ(body->collection()->name(), "Cars");
  RunFrames(1);
  EXPECT_NE(backend().FindText("body_1.7"), nullptr);

  body->SetSprite(Sprites::FindCollection("Ui"), "panel");
  EXPECT_EQ(body->sprite(), Sprites::Find("Ui/panel"));
  body->Hide();
  RunFrames(1);
  EXPECT_EQ(backend().FindTexture("Ui/panel"), nullptr);
  body->Show();
  RunFrames(1);
  ASSERT_NE(backend().FindTexture("Ui/panel"), nullptr);
  EXPECT_FLOAT_EQ(backend().FindTexture("Ui/panel")->color.a, 0.5f);
}

TEST_F(RenderTest, SlicedSpritesTakeTheirSizeFromDimensionsAroundTheAnchor) {
  SceneObject& o = world().CreateObject("Bar");
  o.transform().SetPosition({1, 1, 0});
  auto* bar = o.AddComponent<SlicedSprite>();
  bar->SetSprite(Sprites::FindCollection("Ui"), "panel");
  EXPECT_EQ(bar->bounds().size(), (Vector3{1, 1, 0}));  // its own 16 pixels
  bar->SetDimensions({64, 8});
  bar->SetAnchor({0, 0.5f});
  Bounds b = bar->bounds();
  EXPECT_NEAR(b.min().x, 1, 1e-5);
  EXPECT_NEAR(b.max().x, 5, 1e-5);
  EXPECT_NEAR(b.min().y, 0.75f, 1e-5);
}

TEST_F(RenderTest, PicturesInAndNearTheViewDecodeAheadOnlyInFramesThatDraw) {
  // A content of its own, so that no earlier test has loaded these pictures.
  auto root = dataDir() / "content";
  std::filesystem::create_directories(root);
  std::filesystem::copy(testing_support::FixturesDir() / "content" / "sprites", root / "sprites",
                        std::filesystem::copy_options::recursive);
  testing_support::ContentSwap swap(root);
  MakeCamera();  // sees x within ±8.9 units
  MakeSprite("red", {0, 0, 0});
  MakeSprite("halves", {20, 0, 0});          // within a view's width of its edge
  MakeSprite("Cars/body_1.0", {60, 0, 0});  // farther

  render().SetDrawing(RenderSystem::Drawing::WhenAsked);
  RunFrames(1);
  for (const char* name : {"red", "halves", "Cars/body_1.0"}) EXPECT_FALSE(Sprites::Find(name)->prefetched()) << name;

  render().SetDrawing(RenderSystem::Drawing::EveryFrame);
  RunFrames(1);
  EXPECT_FALSE(Sprites::Find("red")->prefetched());  // drawn, so decoded and taken
  EXPECT_TRUE(Sprites::Find("halves")->prefetched());
  EXPECT_FALSE(Sprites::Find("Cars/body_1.0")->prefetched());
  // The picture decoded ahead is the one a direct load gives.
  EXPECT_EQ(Sprites::FindTexture("halves")->GetPixel32(15, 0), (Color32{0, 0, 255, 255}));
  EXPECT_FALSE(Sprites::Find("halves")->prefetched());
}
