/*
 * Serves the topics a word's sense can belong to, each a code with its name in ten languages, as a
 * view for C++ callers and as JSON. Both functions walk one constant table, so a topic added there
 * shows up in both without further changes. A label carries no language of its own: its place in
 * the row has to match the same place in context_label_languages. The codes are lower case because
 * the save and filter code lower-cases a context before storing or comparing it, so a capital
 * letter here would not equal the stored text.
 */
#include "resources/words/vocabulary_contexts.hpp"

namespace korvel::service {

namespace {

// The topics the analysis gives a word's sense (the lexicographer files of the English
// dictionary data). Labels: en, tr, de, es, fr, it, ja, pt, ru, zh.
constexpr vocabulary_context contexts[] = {
    {"act",
     {"Actions", "Eylemler", "Handlungen", "Acciones", "Actions", "Azioni", "行為", "Ações", "Действия",
      "行为"}},
    {"animal",
     {"Animals", "Hayvanlar", "Tiere", "Animales", "Animaux", "Animali", "動物", "Animais", "Животные",
      "动物"}},
    {"artifact",
     {"Objects and tools", "Nesneler ve araçlar", "Gegenstände", "Objetos", "Objets", "Oggetti", "道具・物",
      "Objetos", "Предметы", "器物"}},
    {"attribute",
     {"Qualities", "Nitelikler", "Eigenschaften", "Cualidades", "Qualités", "Qualità", "性質", "Qualidades",
      "Свойства", "属性"}},
    {"body", {"Body", "Vücut", "Körper", "Cuerpo", "Corps", "Corpo", "体", "Corpo", "Тело", "身体"}},
    {"change",
     {"Change", "Değişim", "Veränderung", "Cambio", "Changement", "Cambiamento", "変化", "Mudança",
      "Изменение", "变化"}},
    {"cognition",
     {"Thinking", "Düşünce", "Denken", "Pensamiento", "Pensée", "Pensiero", "思考", "Pensamento", "Мышление",
      "思维"}},
    {"communication",
     {"Communication", "İletişim", "Kommunikation", "Comunicación", "Communication", "Comunicazione",
      "コミュニケーション", "Comunicação", "Общение", "交流"}},
    {"competition",
     {"Competition", "Rekabet", "Wettbewerb", "Competición", "Compétition", "Competizione", "競争",
      "Competição", "Соревнование", "竞争"}},
    {"consumption",
     {"Eating and drinking", "Yeme içme", "Essen und Trinken", "Comer y beber", "Manger et boire",
      "Mangiare e bere", "飲食", "Comer e beber", "Еда и питьё", "饮食"}},
    {"contact",
     {"Touch and handling", "Temas", "Berührung", "Contacto", "Contact", "Contatto", "接触", "Contato",
      "Контакт", "接触"}},
    {"creation",
     {"Making", "Yaratma", "Schaffen", "Creación", "Création", "Creazione", "創作", "Criação", "Создание",
      "创造"}},
    {"emotion",
     {"Emotions", "Duygular", "Gefühle", "Emociones", "Émotions", "Emozioni", "感情", "Emoções", "Эмоции",
      "情感"}},
    {"event",
     {"Events", "Olaylar", "Ereignisse", "Eventos", "Événements", "Eventi", "出来事", "Eventos", "События",
      "事件"}},
    {"feeling",
     {"Feelings", "Hisler", "Empfindungen", "Sentimientos", "Sentiments", "Sentimenti", "気持ち",
      "Sentimentos", "Чувства", "感受"}},
    {"food", {"Food", "Yemek", "Essen", "Comida", "Nourriture", "Cibo", "食べ物", "Comida", "Еда", "食物"}},
    {"group",
     {"Groups", "Gruplar", "Gruppen", "Grupos", "Groupes", "Gruppi", "集団", "Grupos", "Группы", "群体"}},
    {"location",
     {"Places", "Yerler", "Orte", "Lugares", "Lieux", "Luoghi", "場所", "Lugares", "Места", "地点"}},
    {"motion",
     {"Movement", "Hareket", "Bewegung", "Movimiento", "Mouvement", "Movimento", "移動", "Movimento",
      "Движение", "运动"}},
    {"motive",
     {"Motives", "Güdüler", "Beweggründe", "Motivos", "Motifs", "Motivi", "動機", "Motivos", "Мотивы",
      "动机"}},
    {"object",
     {"Natural things", "Doğal nesneler", "Naturdinge", "Cosas naturales", "Choses naturelles",
      "Cose naturali", "自然物", "Coisas naturais", "Природные объекты", "自然物"}},
    {"perception",
     {"Senses", "Algı", "Wahrnehmung", "Percepción", "Perception", "Percezione", "知覚", "Percepção",
      "Восприятие", "感知"}},
    {"person",
     {"People", "İnsanlar", "Menschen", "Personas", "Personnes", "Persone", "人", "Pessoas", "Люди", "人物"}},
    {"phenomenon",
     {"Phenomena", "Olgular", "Phänomene", "Fenómenos", "Phénomènes", "Fenomeni", "現象", "Fenômenos",
      "Явления", "现象"}},
    {"plant",
     {"Plants", "Bitkiler", "Pflanzen", "Plantas", "Plantes", "Piante", "植物", "Plantas", "Растения",
      "植物"}},
    {"possession",
     {"Owning and money", "Sahiplik ve para", "Besitz und Geld", "Posesión y dinero", "Possession et argent",
      "Possesso e denaro", "所有とお金", "Posse e dinheiro", "Владение и деньги", "财产"}},
    {"process",
     {"Processes", "Süreçler", "Prozesse", "Procesos", "Processus", "Processi", "過程", "Processos",
      "Процессы", "过程"}},
    {"quantity",
     {"Quantities", "Miktarlar", "Mengen", "Cantidades", "Quantités", "Quantità", "数量", "Quantidades",
      "Количество", "数量"}},
    {"relation",
     {"Relations", "İlişkiler", "Beziehungen", "Relaciones", "Relations", "Relazioni", "関係", "Relações",
      "Отношения", "关系"}},
    {"shape", {"Shapes", "Şekiller", "Formen", "Formas", "Formes", "Forme", "形", "Formas", "Формы", "形状"}},
    {"social",
     {"Social life", "Sosyal yaşam", "Gesellschaft", "Vida social", "Vie sociale", "Vita sociale", "社会生活",
      "Vida social", "Общественная жизнь", "社交"}},
    {"state",
     {"States", "Durumlar", "Zustände", "Estados", "États", "Stati", "状態", "Estados", "Состояния", "状态"}},
    {"stative",
     {"Being and having", "Olma ve sahip olma", "Sein und Haben", "Ser y tener", "Être et avoir",
      "Essere e avere", "存在", "Ser e ter", "Бытие", "存在"}},
    {"substance",
     {"Substances", "Maddeler", "Stoffe", "Sustancias", "Substances", "Sostanze", "物質", "Substâncias",
      "Вещества", "物质"}},
    {"time", {"Time", "Zaman", "Zeit", "Tiempo", "Temps", "Tempo", "時間", "Tempo", "Время", "时间"}},
    {"weather",
     {"Weather", "Hava durumu", "Wetter", "Tiempo atmosférico", "Météo", "Meteo", "天気", "Clima", "Погода",
      "天气"}},
};

}  // namespace

// Returns a view of the whole table without copying. The rows and the texts behind their string
// views are static, so the span can be kept for as long as the program runs.
std::span<const vocabulary_context> vocabulary_contexts() {
  return contexts;
}

// Copies the table into a new JSON array on each call, so a caller may change or move the result
// without touching the table. One element reads {"code": "body", "labels": {"en": "Body", "tr":
// "Vücut", ...}}.
nlohmann::json vocabulary_contexts_json() {
  auto list = nlohmann::json::array();
  // The array keeps the order of the table, here alphabetical by code. The labels inside an
  // element do not keep theirs: nlohmann::json sorts the keys of an object, so `de` comes out
  // before `en`.
  for (const auto& context : contexts) {
    auto labels = nlohmann::json::object();
    // The same index reads both arrays: for `time`, place 6 is `ja` in the languages and 時間 in the
    // labels. Both arrays have ten places by their type. A row with an eleventh label does not
    // compile, but one with nine does and leaves its last label, `zh`, empty.
    for (std::size_t i = 0; i < std::size(context_label_languages); ++i) {
      labels[std::string(context_label_languages[i])] = std::string(context.labels[i]);
    }
    // The inner braces are pairs that start with a text, which nlohmann::json turns into an object
    // and not into a nested list. `labels` is not used again in this round, so moving it saves a
    // copy of ten texts.
    list.push_back({{"code", std::string(context.code)}, {"labels", std::move(labels)}});
  }
  return list;
}

}  // namespace korvel::service
