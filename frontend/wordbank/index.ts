// What other subsystems use of the word bank.
export {
  createShareLink,
  shareOrCopyLink,
  sharePhraseLink,
  shareStoryImage,
  shareVocabularyLink,
  type ShareLink,
  type ShareLinkRequest,
} from './share/share-links';
