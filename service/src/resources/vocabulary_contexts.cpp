/*
 * Serves a fixed table of everyday topics, each a lower-case code with its name in ten languages.
 * Both functions read the same constant table: one gives C++ callers a view of it, the other
 * copies it into JSON. The order of the rows is the order of both results, and the place of a
 * label alone tells its language, so a label moved within its row lands under the wrong one.
 */
#include "resources/vocabulary_contexts.hpp"

namespace korvel::service {

namespace {

// Labels: en, tr, de, es, fr, it, ja, pt, ru, zh.
constexpr vocabulary_context contexts[] = {
    {"daily",
     {"Daily life", "Günlük yaşam", "Alltag", "Vida diaria", "Vie quotidienne", "Vita quotidiana", "日常生活",
      "Dia a dia", "Повседневная жизнь", "日常生活"}},
    {"work", {"Work", "İş", "Arbeit", "Trabajo", "Travail", "Lavoro", "仕事", "Trabalho", "Работа", "工作"}},
    {"business",
     {"Business", "İş dünyası", "Wirtschaft", "Negocios", "Affaires", "Affari", "ビジネス", "Negócios",
      "Бизнес", "商业"}},
    {"travel",
     {"Travel", "Seyahat", "Reisen", "Viajes", "Voyage", "Viaggi", "旅行", "Viagem", "Путешествия", "旅行"}},
    {"food", {"Food", "Yemek", "Essen", "Comida", "Cuisine", "Cibo", "食べ物", "Comida", "Еда", "饮食"}},
    {"health",
     {"Health", "Sağlık", "Gesundheit", "Salud", "Santé", "Salute", "健康", "Saúde", "Здоровье", "健康"}},
    {"education",
     {"Education", "Eğitim", "Bildung", "Educación", "Éducation", "Istruzione", "教育", "Educação",
      "Образование", "教育"}},
    {"technology",
     {"Technology", "Teknoloji", "Technik", "Tecnología", "Technologie", "Tecnologia", "テクノロジー",
      "Tecnologia", "Технологии", "科技"}},
    {"nature",
     {"Nature", "Doğa", "Natur", "Naturaleza", "Nature", "Natura", "自然", "Natureza", "Природа", "自然"}},
    {"emotions",
     {"Emotions", "Duygular", "Gefühle", "Emociones", "Émotions", "Emozioni", "感情", "Emoções", "Эмоции",
      "情感"}},
    {"relationships",
     {"Relationships", "İlişkiler", "Beziehungen", "Relaciones", "Relations", "Relazioni", "人間関係",
      "Relacionamentos", "Отношения", "人际关系"}},
    {"culture",
     {"Culture", "Kültür", "Kultur", "Cultura", "Culture", "Cultura", "文化", "Cultura", "Культура", "文化"}},
    {"sports",
     {"Sports", "Spor", "Sport", "Deportes", "Sport", "Sport", "スポーツ", "Esportes", "Спорт", "体育"}},
};

}  // namespace

// The span points into static storage, so it stays valid for the whole run and callers need no
// copy.
std::span<const vocabulary_context> vocabulary_contexts() {
  return contexts;
}

nlohmann::json vocabulary_contexts_json() {
  auto list = nlohmann::json::array();
  for (const auto& context : contexts) {
    auto labels = nlohmann::json::object();
    // Pairs labels with languages by index: for `daily`, place 2 puts `Alltag` under `de`.
    for (std::size_t i = 0; i < std::size(context_label_languages); ++i) {
      labels[std::string(context_label_languages[i])] = std::string(context.labels[i]);
    }
    // `labels` is built anew for each row, so it can be moved into the list.
    list.push_back({{"code", std::string(context.code)}, {"labels", std::move(labels)}});
  }
  return list;
}

}  // namespace korvel::service
