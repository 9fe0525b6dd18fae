export default function SettingsSection() {
  return null;
}
