// The sign-in forms' own checks, run before anything is sent. The back-end
// applies the full rules again (it alone knows the initial password) and its
// count in characters decides; these count as the page counts text.

/** Username rule of the profile editor; null when the name passes. */
export function checkUsername(username: string): string | null {
  const name = username.trim().toLowerCase();
  if (name.length < 3) return "Usernames need at least 3 characters.";
  if (name.length > 32) return "Keep usernames under 32 characters.";
  if (!/^[a-z0-9._-]*$/.test(name)) return "Use letters, numbers, dots, dashes or underscores only.";
  return null;
}

/** Password rule of the forms, given the profile's username; null when it passes. */
export function checkPassword(password: string, username: string): string | null {
  if (password.length < 8) return "Use at least 8 characters. The default password is not allowed.";
  if (password.length > 200) return "That password is too long; keep it under 200 characters.";
  const name = username.trim().toLowerCase();
  if (name !== "") {
    const lowered = password.toLowerCase();
    if (lowered === name || lowered === `${name}1` || lowered === `${name}123`) {
      return "That password is your username. Choose something private.";
    }
  }
  return null;
}

export interface ChecklistRow {
  label: string;
  met: boolean;
}

/** Letters A to Z lower-cased, nothing else: the back-end compares the default password so. */
const asciiLowerCase = (text: string) => text.replace(/[A-Z]/g, (letter) => letter.toLowerCase());

/**
 * The three rows shown under the new password of the forced change, given the
 * default password as far as the form knows it: the current password typed,
 * the one this change replaces.
 */
export function passwordChecklist(password: string, username: string, defaultPassword: string): ChecklistRow[] {
  const name = username.trim().toLowerCase();
  return [
    { label: "At least 8 characters", met: password.length >= 8 },
    {
      label: "Not the default password",
      met: password !== "" && asciiLowerCase(password) !== asciiLowerCase(defaultPassword),
    },
    { label: "Not your username", met: password !== "" && name !== "" && password.toLowerCase() !== name },
  ];
}
