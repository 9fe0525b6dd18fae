export default function NotesArchive() {
  return null;
}
