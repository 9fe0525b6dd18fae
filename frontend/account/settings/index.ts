// The settings sheets of the profile screen, and the notification list of its drawer.
export { LearningSheet } from './learning/learning-sheet';
export { LearningProfilesSheet } from './learning/learning-profiles-sheet';
export { AppLanguageSheet } from './language/app-language-sheet';
export { DesktopSettingsSheet } from './desktop/desktop-settings-sheet';
export { FeedbackSheet } from './feedback/feedback-sheet';
export { NotificationList } from './notifications/notification-list';
export { NotificationSettingsSheet } from './notifications/notification-settings-sheet';
export { ThemeSheet } from './appearance/theme-sheet';
export { LookupSettingsSheet } from './appearance/lookup-settings-sheet';
