#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "race/skill_random.h"

class BitmapFont;

namespace GamePlay {

class Animals;
class TaskBar;
class Background;
class ButtonSkills;
class RevivalTask;
class Effect;
class Combo;
class GoldAddition;

/// Controller of one race, the "GameScene" screen: builds the track from the level template,
/// freezes the race after its first frame, runs the clock, turns taps into jumps, pauses and
/// resumes everything that moves and hands the figures on at the finish. The other race parts
/// call back into it.
class GameScreen : public platform::Component {
public:
  GameScreen();
  ~GameScreen() override;

  // Fields, set in the race scene ("scene") or built at start.
  platform::Ref<platform::GameObject> mapObject;        // level template instance (built)
  platform::Ref<Animals> animals;                       // scene
  platform::Ref<platform::GameObject> goldLayer;        // scene: flying gold pieces
  platform::Ref<platform::GameObject> coinLayer;        // scene: the track's coins
  platform::Ref<platform::GameObject> boosterLayer;     // scene
  platform::Ref<platform::GameObject> springsLayer;     // scene
  platform::Ref<platform::GameObject> skillRandomLayer; // scene: skill boxes
  platform::Ref<platform::GameObject> shadowLayer;      // scene: the animals' trail images
  platform::Ref<TaskBar> taskbar;                       // scene
  platform::Ref<ButtonSkills> buttonSkills;             // scene
  platform::Ref<platform::GameObject> pauseLayer;       // scene: hidden while racing
  platform::Ref<Background> background;                 // scene
  platform::Ref<platform::GameObject> bulletLayer;      // scene
  platform::Ref<platform::GameObject> effectLayer;      // scene
  platform::Ref<platform::GameObject> scoreLayer;       // scene
  platform::Ref<platform::GameObject> deadLine;         // built
  platform::Ref<RevivalTask> revivalTask;               // scene; inactive until first shown
  /// Revival points in level-template units, in the order of the "RevivalObject" group.
  std::vector<platform::Vector3> revivalPositions;
  float m_time = 0; // race clock, seconds
  int m_gold = 0;   // gold collected in this race
  int m_score = 0;
  bool isRunning = false; // the clock counts
  bool isPrepare = false; // true until the first late update has frozen the race
  platform::Ref<platform::GameObject> guideLayer;   // the guide overlay, when shown
  platform::Ref<platform::GameObject> counterLayer; // scene: the countdown overlay, inactive
  std::string resultLayerTemplate;                  // scene: prefab path of the result overlay
  platform::Ref<platform::GameObject> resultLayer;  // its instance after the finish
  std::vector<int> skills; // SkillType values the random pick-ups can give; never empty
  bool useSkills = false;  // the player brought a loadout
  std::unique_ptr<BitmapFont> shopFont;
  std::array<int, 15> perSkills{}; // rivals' skill-use chance in percent, by level index
  platform::Ref<Combo> combo1, combo2;   // scene: the skill and the item combo displays
  std::unique_ptr<BitmapFont> comboFont; // lends its glyphs to both combo displays
  std::string dialogTemplate;            // scene: prefab path of the quit dialog
  platform::Ref<platform::GameObject> dialog; // its instance
  platform::Ref<GoldAddition> goldAddition;    // scene: coins flying to the gold counter

  // Operations.
  void pauseGame();
  void resumeGame();
  void guideGame();
  void showCounter();
  void finishGame();
  /// The racer's object; index 0 is the player's animal. Null if there is no such racer.
  platform::GameObject* getAnimal(int animalIndex) const;
  /// The revival point at `revivalIndex` in template units; at or past the end, the last one;
  /// (0, 0, 0) when the level has none.
  platform::Vector3 getRevivalPosition(int revivalIndex) const;

  // Calls from the animals, skills and bullets.
  void getSkillChoosed();
  void eatSkillRandom(SkillType type, platform::Vector3 position, int animalIndex);
  void addSkill(SkillType type, int animalIndex);
  void shot(SkillType type);
  void AnimalcollisionWithBullet(platform::GameObject* animalObject, platform::GameObject* bulletObject);
  void showRevivalTask(float duration, EmotionType emotionType);
  /// `position` is the local position the score was earned at; 5 and 10 float up from there.
  void addScore(int score, platform::Vector3 position);
  /// Drops a drifting coin picture at the taken coin's local position (the animal counts the gold).
  void addDurtGold(platform::Vector3 coinPosition);
  /// A hit by the player's bullet of `skillType` counts on the skill combo when `type` is 1.
  void setCombo(int type, SkillType skillType);
  /// A booster (6) or springs (7) taken by the player counts on the item combo; -1 breaks both.
  void setCombo(int itemIndex);

  /// True once the player's animal has reached the finish; a pause is not a finish.
  bool isFinished() const { return finished_; }
  /// The player's place at the finish (1 = first, 8 = last); 0 before it.
  int finishPlace() const { return finishPlace_; }

  float getTime() const { return m_time; }
  void setTime(float t) { m_time = t; }
  int getGold() const { return m_gold; }
  void setGold(int g) { m_gold = g; }
  int getScore() const { return m_score; }
  void setScore(int s) { m_score = s; }

  // Track building, from the level template instance.
  void setupMap(platform::GameObject& mObject);
  void createMarkObjects(platform::Transform& parent);
  void createBoosterObjects(platform::Transform& parent);
  void createSpringsObjects(platform::Transform& parent);
  void createHoles(platform::Transform& parent);
  void createCoins(platform::Transform& parent);
  void createSkillRandoms(platform::Transform& parent);
  void createRevivalObjects(platform::Transform& parent);
  void createGrounds(platform::Transform& parentTransform, platform::Transform& markGounds);
  void createFinishObject(platform::Transform& parent);
  void createDeadLine();

  /// Template number (1 to 5) of a level index (0 to 14); 1 outside that range.
  static int templateNumber(int levelIndex);
  /// "jungle", "southpole", "desert", "volcano"; "jungle" outside 0 to 3.
  static const char* worldName(int world);
  /// "Maps/" + world name + template number.
  static std::string mapPath(int world, int levelIndex);

protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationFocus(bool hasFocus) override;

private:
  void prepareGame();
  void setAnimationRunning(bool running);
  void setBulletRunning(bool running);
  void createDialog();
  void setLayerRecursive(platform::GameObject& object, int layer);
  /// An effect from `templatePath` under the effect container, following `target`; null (logged)
  /// when the template cannot be made or has no Effect.
  Effect* createEffect(const char* templatePath, platform::GameObject& target);
  /// One bullet from `templatePath` under the bullet container, on the shooter's layer, at
  /// (x, y) and the template's own z.
  void createBullet(const char* templatePath, int animalIndex, float x, float y);
  /// Ends the race before it starts: the scene cannot run (logged under its name, exit 1).
  void refuse(const std::string& reason);
  bool started_ = false;   // a level was built; false when a resource of the race failed to load
  std::string unmadeItem_; // the first track item template that could not be made
  bool finished_ = false;  // finishGame has run
  int finishPlace_ = 0;
};

} // namespace GamePlay
