import { BrowserRouter } from "react-router-dom";
import { AppLayout } from "./AppLayout";
import { SessionGate } from "../screens/signIn/SessionGate";

export function AppRoot() {
  return (
    <BrowserRouter future={{ v7_startTransition: true, v7_relativeSplatPath: true }}>
      <SessionGate>
        <AppLayout />
      </SessionGate>
    </BrowserRouter>
  );
}
