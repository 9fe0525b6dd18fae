/*
 * Holds the fixed phrases of a dialogue as one compile-time table per language, and finds the
 * table for a language code. write_dialogue looks the table up once, fills the placeholders and
 * puts the prefixes straight in front of real sentences, adding no space itself. That is why the
 * prefixes end in a space and the joiners carry one on both sides. A field left out of a table is
 * an empty view, so a forgotten line compiles and goes missing without notice.
 */
#include "resources/dialogues/dialogue_lines.hpp"

namespace korvel::service {

namespace {

// French sets a no-break space inside its quotation marks and before "?" and ":".
#define NBSP "\u00A0"

// Connectors serve from the second sentence on, by (i - 1) % 4: with six sentences, the last has i
// = 5 and takes the first connector again.
constexpr dialogue_lines english{
    .opener = "Shall we go over some words about {topic}?",
    .opener_without_topic = "Shall we go over some of our words?",
    .first = "Sure. I saved this one: ",
    .connectors = {"Here is one from me: ", "And this one: ", "I have another: ", "Listen to this: "},
    .ask = "What does “{word}” mean?",
    .about = "What about “{word}”?",
    .answer = "I saved it as: ",
    .same_as = "It's much like “{word}”.",
    .closing = "Let's say them all once more.",
    .last_joiner = " and ",
};

// "einer", "dieser" and "einen" in the connectors agree with "Satz" in the first line; another
// noun there needs other forms here.
constexpr dialogue_lines german{
    .opener = "Wollen wir ein paar Wörter zum Thema {topic} durchgehen?",
    .opener_without_topic = "Wollen wir ein paar unserer Wörter durchgehen?",
    .first = "Gern. Diesen Satz habe ich gespeichert: ",
    .connectors = {"Hier ist einer von mir: ", "Und dieser hier: ", "Ich habe noch einen: ", "Hör mal: "},
    .ask = "Was bedeutet „{word}“?",
    .about = "Und „{word}“?",
    .answer = "",
    .same_as = "So ähnlich wie „{word}“.",
    .closing = "Sagen wir sie alle noch einmal.",
    .last_joiner = " und ",
};

// NBSP is a string literal, so the compiler joins it to its neighbours. It takes two bytes but one
// UTF-16 unit: in `about`, "{word}" begins at byte 7, and turn_json reports 5 as the span's start.
constexpr dialogue_lines french{
    .opener = "On revoit quelques mots sur le thème «" NBSP "{topic}" NBSP "»" NBSP "?",
    .opener_without_topic = "On revoit quelques-uns de nos mots" NBSP "?",
    .first = "Volontiers. J'ai gardé cette phrase" NBSP ": ",
    .connectors = {"En voici une de moi" NBSP ": ", "Et celle-ci" NBSP ": ", "J'en ai une autre" NBSP ": ",
                   "Écoute ça" NBSP ": "},
    .ask = "Que veut dire «" NBSP "{word}" NBSP "»" NBSP "?",
    .about = "Et «" NBSP "{word}" NBSP "»" NBSP "?",
    .answer = "",
    .same_as = "C'est un peu comme «" NBSP "{word}" NBSP "».",
    .closing = "On les redit tous une dernière fois.",
    .last_joiner = " et ",
};

// The one table that sets last_joiner_before_i: a list ending in "iglesia" is joined with " e ",
// one ending in "casa" with " y ".
constexpr dialogue_lines spanish{
    .opener = "¿Repasamos unas palabras del tema «{topic}»?",
    .opener_without_topic = "¿Repasamos algunas de nuestras palabras?",
    .first = "Claro. Yo guardé esta frase: ",
    .connectors = {"Aquí tienes una mía: ", "Y esta: ", "Tengo otra: ", "Escucha esto: "},
    .ask = "¿Qué significa «{word}»?",
    .about = "¿Y «{word}»?",
    .answer = "",
    .same_as = "Es parecido a «{word}».",
    .closing = "Digámoslas todas una vez más.",
    .last_joiner = " y ",
    .last_joiner_before_i = " e ",
};

// " e " is the ordinary joiner here, not the Spanish sound variant, so it belongs in last_joiner.
constexpr dialogue_lines italian{
    .opener = "Ripassiamo qualche parola sul tema «{topic}»?",
    .opener_without_topic = "Ripassiamo un po' delle nostre parole?",
    .first = "Volentieri. Io ho salvato questa frase: ",
    .connectors = {"Eccone una mia: ", "E questa: ", "Ne ho un'altra: ", "Senti questa: "},
    .ask = "Che cosa vuol dire «{word}»?",
    .about = "E «{word}»?",
    .answer = "",
    .same_as = "È un po' come «{word}».",
    .closing = "Ripetiamole tutte ancora una volta.",
    .last_joiner = " e ",
};

constexpr dialogue_lines portuguese{
    .opener = "Vamos rever algumas palavras sobre o tema «{topic}»?",
    .opener_without_topic = "Vamos rever algumas das nossas palavras?",
    .first = "Claro. Eu guardei esta frase: ",
    .connectors = {"Aqui vai uma minha: ", "E esta: ", "Tenho outra: ", "Ouve esta: "},
    .ask = "O que quer dizer «{word}»?",
    .about = "E «{word}»?",
    .answer = "",
    .same_as = "É parecido com «{word}».",
    .closing = "Vamos dizê-las todas mais uma vez.",
    .last_joiner = " e ",
};

// Prefix lengths count bytes, and a Cyrillic letter takes two: "Послушай: " moves a sentence's
// marks by 18 bytes, which utf16_length turns into 10 units.
constexpr dialogue_lines russian{
    .opener = "Давай повторим несколько слов на тему «{topic}»?",
    .opener_without_topic = "Давай повторим несколько наших слов?",
    .first = "Давай. У меня есть вот такое предложение: ",
    .connectors = {"Вот ещё одно: ", "И вот это: ", "У меня есть другое: ", "Послушай: "},
    .ask = "Что значит «{word}»?",
    .about = "А «{word}»?",
    .answer = "",
    .same_as = "Это примерно как «{word}».",
    .closing = "Давай повторим их все ещё раз.",
    .last_joiner = " и ",
};

// The placeholder may stand anywhere in a frame, since it is searched for; here it comes right
// after the opening quote, at byte 3.
constexpr dialogue_lines turkish{
    .opener = "“{topic}” konusundaki birkaç kelimeyi gözden geçirelim mi?",
    .opener_without_topic = "Kaydettiğimiz birkaç kelimeyi gözden geçirelim mi?",
    .first = "Olur. Ben bu cümleyi kaydettim: ",
    .connectors = {"Benden de bir tane: ", "Bir de şu: ", "Bende bir tane daha var: ", "Şunu dinle: "},
    .ask = "“{word}” ne demek?",
    .about = "Peki “{word}”?",
    .answer = "",
    .same_as = "Aşağı yukarı “{word}” gibi.",
    .closing = "Hepsini bir kez daha söyleyelim.",
    .last_joiner = " ve ",
};

#undef NBSP

}  // namespace

// Codes are compared whole, so "en-US" or "EN" finds no table and write_dialogue then gives no
// dialogue. The pointer refers to a static table: it stays valid for the whole run and is not the
// caller's to free. A new language needs both a table and a branch here.
const dialogue_lines* dialogue_lines_for(std::string_view language) {
  if (language == "en") return &english;
  if (language == "de") return &german;
  if (language == "fr") return &french;
  if (language == "es") return &spanish;
  if (language == "it") return &italian;
  if (language == "pt") return &portuguese;
  if (language == "ru") return &russian;
  if (language == "tr") return &turkish;
  return nullptr;
}

}  // namespace korvel::service
